#include "server/records/TimeBuckets.h"

#include <utility>

#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Truncate.h"

namespace velkaro {

using platform::core::DateTime;

namespace {

constexpr double HoursPerTick = 2.7777777777777777e-11;
constexpr int64_t TicksPerHour = 36'000'000'000;

}  // namespace

void TimeBuckets::CheckArguments(int32_t intervalHours, bool hasAggregate) {
  if (intervalHours <= 0) {
    throw platform::core::ArgumentOutOfRangeError("intervalHours");
  }
  if (!hasAggregate) throw platform::core::ArgumentMissingError("aggregate");
}

int32_t TimeBuckets::BucketOf(DateTime time, DateTime start, int32_t intervalHours) {
  const double hours = static_cast<double>((time - start).Ticks()) * HoursPerTick;
  return platform::core::TruncateToInt32(hours / static_cast<double>(intervalHours));
}

DateTime TimeBuckets::MiddleOf(int32_t bucket, DateTime start, int32_t intervalHours) {
  // The hour offset is a 32-bit number; one that does not fit is refused, not wrapped.
  const int64_t hours = static_cast<int64_t>(bucket) * intervalHours + intervalHours / 2;
  if (!std::in_range<int32_t>(hours)) {
    throw platform::core::OverflowError("The bucket's hour offset does not fit in 32 bits.");
  }
  return start.AddTicks(hours * TicksPerHour);
}

}  // namespace velkaro
