#include "server/records/TimeBuckets.h"

#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Truncate.h"

namespace velkaro {

using platform::core::DateTime;

void TimeBuckets::CheckArguments(int32_t intervalHours, bool hasAggregate) {
  if (intervalHours <= 0) {
    throw platform::core::ArgumentOutOfRangeError("intervalHours");
  }
  if (!hasAggregate) throw platform::core::ArgumentMissingError("aggregate");
}

int32_t TimeBuckets::BucketOf(DateTime time, DateTime start, int32_t intervalHours) {
  const double hours = (time - start).TotalHours();
  return platform::core::TruncateToInt32(hours / static_cast<double>(intervalHours));
}

DateTime TimeBuckets::MiddleOf(int32_t bucket, DateTime start, int32_t intervalHours) {
  // Bucket numbers stay far inside 32 bits for any two dates, so 64 bits hold the offset.
  const int64_t hours = static_cast<int64_t>(bucket) * intervalHours + intervalHours / 2;
  // Beyond this many hours no point is a date, and the ticks would not fit either.
  const int64_t maxHours = DateTime::MaxValue().Ticks() / platform::core::TimeSpan::TicksPerHour;
  if (hours > maxHours || hours < -maxHours) {
    throw platform::core::ArgumentOutOfRangeError("intervalHours",
                                                  "The bucket's point lies outside the calendar.");
  }
  return start.AddTicks(hours * platform::core::TimeSpan::TicksPerHour);
}

}  // namespace velkaro
