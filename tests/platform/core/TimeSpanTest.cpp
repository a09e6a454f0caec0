/*
 * Checks TimeSpan's unit totals, its components, its default text and its range limits. The
 * extreme tick counts INT64_MIN and INT64_MAX appear both as values to print and as operands that
 * must overflow.
 */
#include "platform/core/TimeSpan.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

TEST(TimeSpanTest, TotalsAreExactForWholeUnits) {
  EXPECT_EQ(TimeSpan::FromDays(30).TotalDays(), 30.0);
  EXPECT_EQ(TimeSpan::FromHours(24).TotalHours(), 24.0);
  EXPECT_EQ(TimeSpan::FromMinutes(90).TotalMinutes(), 90.0);
}

TEST(TimeSpanTest, ComponentsTruncateTowardZero) {
  const TimeSpan span = -TimeSpan::FromHours(36);
  // Minus 36 hours splits into -1 day and -12 hours, both with the sign of the span, and not into
  // -2 days and +12 hours.
  EXPECT_EQ(span.Days(), -1);
  EXPECT_EQ(span.Hours(), -12);
}

TEST(TimeSpanTest, DefaultTextForm) {
  struct Case {
    TimeSpan span;
    const char* text;
  } cases[] = {
      {TimeSpan::FromSeconds(0.2), "00:00:00.2000000"},
      {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
      {-TimeSpan::FromMinutes(5), "-00:05:00"},
      {TimeSpan(), "00:00:00"},
      {TimeSpan(INT64_MIN), "-10675199.02:48:05.4775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

TEST(TimeSpanTest, OutOfRangeThrows) {
  EXPECT_THROW(TimeSpan::FromDays(1e20), OverflowError);
  EXPECT_THROW(TimeSpan(INT64_MAX) + TimeSpan(1), OverflowError);
  // INT64_MIN has no positive counterpart in 64 bits, so negating it must throw.
  EXPECT_THROW(-TimeSpan(INT64_MIN), OverflowError);
}

}  // namespace
}  // namespace platform::core
