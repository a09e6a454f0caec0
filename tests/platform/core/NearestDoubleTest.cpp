#include "platform/core/NearestDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace platform::core {
namespace {

// Each literal is the double nearest its text; out of range a number goes to infinity or to 0 by
// its magnitude, keeping its sign.
TEST(NearestDoubleTest, RoundsEveryJsonNumberToTheNearestDouble) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  constexpr double least = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* text;
    double nearest;
  };
  const Case cases[] = {
      {"508770.60830571596", 508770.60830571596},
      {"9007199254740993", 9007199254740992.0},
      {"-0", -0.0},
      {"2.4703282292062328e-324", least},
      {"2.4703282292062327e-324", 0.0},
      {"-2.4703282292062327e-324", -0.0},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"1.7976931348623158e308", std::numeric_limits<double>::max()},
      {"1E400", infinity},
      {"-4E487", -infinity},
  };
  for (const Case& c : cases) {
    const double value = NearestDouble(c.text);
    EXPECT_EQ(value, c.nearest) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.nearest)) << c.text;
  }
}

// A double only for a number the double holds digit for digit and writes as exactly.
TEST(NearestDoubleTest, GivesTheExactDoubleOnlyForANumberItHoldsAndWrites) {
  struct Case {
    const char* text;
    std::optional<double> exact;
  };
  const Case cases[] = {
      {"0", 0.0},
      {"0.5", 0.5},
      {"2.50", 2.5},
      {"-21.5e0", -21.5},
      {"1.0", 1.0},
      {"0.1", std::nullopt},
      {"-273.15", std::nullopt},
      {"1e23", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"1E400", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactDouble(c.text), c.exact) << c.text;
}

}  // namespace
}  // namespace platform::core
