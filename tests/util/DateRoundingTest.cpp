/*
 * Checks rounding a time down to the start of its interval and to the interval's middle: both keep
 * the day and the kind, and an interval of zero ticks throws instead of giving a time.
 */
#include "util/DateRounding.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"

namespace velkaro {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;

TEST(DateRoundingTest, FloorAndMiddleOfTheIntervalKeepTheDayAndKind) {
  const DateTime time(2024, 3, 5, 10, 47, 30, 0, DateTimeKind::Local);
  const DateTime floor = FloorToInterval(time, TimeSpan::FromMinutes(15));
  EXPECT_EQ(floor, DateTime(2024, 3, 5, 10, 45, 0));
  EXPECT_EQ(floor.Kind(), DateTimeKind::Local);
  const DateTime middle = MiddleOfInterval(time, TimeSpan::FromMinutes(15));
  EXPECT_EQ(middle, DateTime(2024, 3, 5, 10, 52, 30));
  EXPECT_EQ(middle.Kind(), DateTimeKind::Local);
  EXPECT_EQ(FloorToInterval(floor, TimeSpan::FromMinutes(15)), floor);
  // Half of an odd interval is rounded down: 3 / 2 gives 1 tick. The time's seconds are a multiple
  // of 3, so its floor to 3 ticks is the time itself.
  EXPECT_EQ(MiddleOfInterval(time, TimeSpan(3)), time.AddTicks(1));
}

TEST(DateRoundingTest, AnIntervalOfZeroTicksIsADivisionByZero) {
  const DateTime time(2024, 3, 5, 10, 47, 30);
  EXPECT_THROW(FloorToInterval(time, TimeSpan()), platform::core::DivideByZeroError);
  EXPECT_THROW(MiddleOfInterval(time, TimeSpan()), platform::core::DivideByZeroError);
}

}  // namespace
}  // namespace velkaro
