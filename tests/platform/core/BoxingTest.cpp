/*
 * Checks how values come back out of a Value. Whole numbers are tested against the range of the
 * target type, they may widen to floating point, and other types travel as copies. A number out of
 * range is an OverflowError, a value of the wrong kind an InvalidCastError.
 */
#include "platform/core/Boxing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::core {
namespace {

TEST(BoxingTest, WholeNumbersUnboxCheckedAgainstTheTargetRange) {
  EXPECT_EQ(UnboxInteger<int8_t>(Value(-128)), -128);
  EXPECT_EQ(UnboxInteger<uint32_t>(Value(int64_t{4'294'967'295})), 4'294'967'295u);
  EXPECT_EQ(UnboxInteger<int64_t>(Value(int32_t{-5})), -5);
  EXPECT_THROW(UnboxInteger<int8_t>(Value(128)), OverflowError);
  EXPECT_THROW(UnboxInteger<uint16_t>(Value(-1)), OverflowError);
  EXPECT_THROW(UnboxInteger<int32_t>(Value(int64_t{1} << 40)), OverflowError);
  // 2.0 would fit exactly; it is refused for its kind, not its size.
  EXPECT_THROW(UnboxInteger<int32_t>(Value(2.0)), InvalidCastError);
}

TEST(BoxingTest, WholeNumbersWidenToFloatingPoint) {
  EXPECT_EQ(UnboxFloating<double>(Value(3)), 3.0);
  // 2^40, which a double holds exactly.
  EXPECT_EQ(UnboxFloating<double>(Value(int64_t{1} << 40)), 1099511627776.0);
  EXPECT_EQ(UnboxFloating<float>(Value(0.5)), 0.5f);
  EXPECT_THROW(UnboxFloating<double>(Value("3")), InvalidCastError);
}

TEST(BoxingTest, OtherTypesTravelAsASharedCopy) {
  const std::vector<int> list{1, 2, 3};
  const Value boxed = BoxCopy(list);
  EXPECT_EQ(boxed.Kind(), ValueKind::Object);
  EXPECT_EQ(UnboxCopy<std::vector<int>>(boxed), list);
  EXPECT_THROW(UnboxCopy<std::vector<double>>(boxed), InvalidCastError);
}

}  // namespace
}  // namespace platform::core
