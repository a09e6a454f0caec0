/*
 * Rounds with whole-tick arithmetic; the middle builds on the floor, so the floor's zero check
 * covers both.
 */
#include "util/DateRounding.h"

#include "platform/core/Error.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::TimeSpan;

DateTime FloorToInterval(const DateTime& time, const TimeSpan& interval) {
  if (interval.Ticks() == 0) throw platform::core::DivideByZeroError();
  // With 17 ticks and an interval of 5, the remainder 2 gives 15; the middle is then 15 + 2 = 17.
  return DateTime(time.Ticks() - time.Ticks() % interval.Ticks(), time.Kind());
}

DateTime MiddleOfInterval(const DateTime& time, const TimeSpan& interval) {
  return FloorToInterval(time, interval).AddTicks(interval.Ticks() / 2);
}

}  // namespace velkaro
