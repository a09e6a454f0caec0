/*
 * Checks CompareValues, which gives -1, 0 or 1 for plain values, optionals and boxed Values. What
 * is absent sorts before what is present, texts go by collation and not by bytes, and boxed
 * numbers compare across their kinds. Boxed values without a common order raise an ArgumentError.
 */
#include "platform/core/Comparison.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

enum class Level { Low = 1, High = 7 };
BOOST_DESCRIBE_ENUM(Level, Low, High)
enum class Other { Low = 1 };
BOOST_DESCRIBE_ENUM(Other, Low)

TEST(ComparisonTest, TypedValuesOrderByValueTicksAndCollation) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CompareValues(2, 10), -1);
  EXPECT_EQ(CompareValues(int64_t{10}, int64_t{2}), 1);
  EXPECT_EQ(CompareValues(1.5, 1.5), 0);
  // The < operator is false for NaN both ways round. Here it sorts below even -1e300 and equals
  // itself, which a sort needs for a consistent order.
  EXPECT_EQ(CompareValues(nan, -1e300), -1);
  EXPECT_EQ(CompareValues(nan, nan), 0);
  EXPECT_EQ(CompareValues(false, true), -1);
  EXPECT_EQ(CompareValues(Level::High, Level::Low), 1);
  // Kinds take no part.
  EXPECT_EQ(CompareValues(DateTime(2021, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc),
                          DateTime(2021, 1, 1, 0, 0, 0, 0, DateTimeKind::Local)),
            0);
  EXPECT_EQ(CompareValues(DateTime(2021, 1, 1), DateTime(2020, 12, 31)), 1);
  EXPECT_EQ(CompareValues(TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(2)), -1);
  // By bytes "B" (0x42) would come before "a" (0x61).
  EXPECT_EQ(CompareValues(std::string("a"), std::string("B")), -1);
  EXPECT_EQ(CompareValues(std::string("a"), std::string("A")), -1);
  EXPECT_EQ(CompareValues(std::string("9"), std::string("a")), -1);
}

TEST(ComparisonTest, AbsentComesFirst) {
  const std::optional<int> none;
  EXPECT_EQ(CompareValues(none, std::optional<int>(-5)), -1);
  EXPECT_EQ(CompareValues(std::optional<int>(-5), none), 1);
  EXPECT_EQ(CompareValues(none, none), 0);
  EXPECT_EQ(CompareValues(std::optional<std::string>("b"), std::optional<std::string>("a")), 1);
  // An empty text still counts as present.
  EXPECT_EQ(CompareValues(Value(), Value("")), -1);
  EXPECT_EQ(CompareValues(Value(), Value()), 0);
  EXPECT_EQ(CompareValues(Value(3), Value()), 1);
}

TEST(ComparisonTest, BoxedValuesCompareAcrossNumberKinds) {
  struct Case {
    Value a, b;
    int expected;
  };
  // Cutting 2.5 down to a whole number would make it equal to 2, and 2^40 is 1,099,511,627,776,
  // just above 1e12.
  const Case cases[] = {
      {Value(2), Value(int64_t{10}), -1},
      {Value(2.5), Value(2), 1},
      {Value(int64_t{1} << 40), Value(1e12), 1},
      {Value("apple"), Value("Apple"), -1},
      {Value(DateTime(2021, 5, 1)), Value(DateTime(2021, 4, 30)), 1},
      {Value(Level::Low), Value(Level::High), -1},
      {Value(true), Value(true), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareValues(c.a, c.b), c.expected) << c.a.ToString() << " " << c.b.ToString();
    // Swapping the two sides must flip the sign, and 0 stays 0.
    EXPECT_EQ(CompareValues(c.b, c.a), -c.expected) << c.a.ToString() << " " << c.b.ToString();
  }
}

TEST(ComparisonTest, KindsThatDoNotCompareAreRefused) {
  EXPECT_THROW(CompareValues(Value("1"), Value(1)), ArgumentError);
  // Both enumerators are named Low and equal 1, so only their types can cause the refusal.
  EXPECT_THROW(CompareValues(Value(Level::Low), Value(Other::Low)), ArgumentError);
  EXPECT_THROW(CompareValues(Value(std::make_shared<int>(1)), Value(std::make_shared<int>(2))),
               ArgumentError);
}

}  // namespace
}  // namespace platform::core
