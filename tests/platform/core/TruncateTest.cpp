/*
 * Checks the conversion of doubles to 32-bit and 64-bit integers. The fraction is dropped toward
 * zero, and a value whose whole part does not fit throws OverflowError, as do NaN and the
 * infinities tried here.
 */
#include "platform/core/Truncate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"

namespace platform::core {
namespace {

// The range applies after the fraction is dropped: 2147483647.9 still fits as 2147483647, while
// 2147483648.0 does not.
TEST(TruncateTest, TowardZeroWithinRange) {
  struct Case {
    double value;
    int32_t expected;
  } cases[] = {
      {-1.5, -1},
      {1.9999, 1},
      {-0.5, 0},
      {0.0, 0},
      {2147483647.9, 2147483647},
      {-2147483648.9, -2147483648},
  };
  for (const Case& c : cases) EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(TruncateToInt32(TimeSpan::FromHours(-36).TotalDays()), -1);
  EXPECT_EQ(TruncateToInt64(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(TruncateToInt64(-2.75), -2);
  EXPECT_EQ(TruncateToInt64(9.2e18), int64_t{9'200'000'000'000'000'000});
}

TEST(TruncateTest, OutsideRangeIsAnOverflowError) {
  const double inf = std::numeric_limits<double>::infinity();
  for (const double value : {2147483648.0, -2147483649.0, std::nan(""), inf, -inf}) {
    EXPECT_THROW(TruncateToInt32(value), OverflowError) << value;
  }
  // The first value is 2^63, one above the largest int64_t. A double cannot hold that maximum
  // itself, so a check against it converted to double would compare with 2^63.
  for (const double value : {9223372036854775808.0, -9.3e18, std::nan(""), inf}) {
    EXPECT_THROW(TruncateToInt64(value), OverflowError) << value;
  }
}

}  // namespace
}  // namespace platform::core
