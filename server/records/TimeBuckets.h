#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/DateTime.h"
#include "server/records/TimePoint.h"

namespace velkaro {

// Groups timed measurements into buckets of whole hours, for charts.
class TimeBuckets {
 public:
  TimeBuckets() = delete;

  // The bucket of a sample is its whole number of intervals since start, truncated toward zero.
  // One point per bucket that has samples, in the order of each bucket's first sample, at the
  // middle of the bucket's interval. ArgumentOutOfRangeError for an interval of no hours or
  // fewer, and for a point that would lie outside the calendar.
  template <class Sample>
  static std::vector<TimePoint> GroupByHours(
      std::span<const Sample> samples, platform::core::DateTime start, int32_t intervalHours,
      const std::function<std::optional<double>(const std::vector<Sample>&)>& aggregate);

 private:
  static void CheckArguments(int32_t intervalHours, bool hasAggregate);
  static int32_t BucketOf(platform::core::DateTime time, platform::core::DateTime start,
                          int32_t intervalHours);
  static platform::core::DateTime MiddleOf(int32_t bucket, platform::core::DateTime start,
                                           int32_t intervalHours);
};

template <class Sample>
std::vector<TimePoint> TimeBuckets::GroupByHours(
    std::span<const Sample> samples, platform::core::DateTime start, int32_t intervalHours,
    const std::function<std::optional<double>(const std::vector<Sample>&)>& aggregate) {
  CheckArguments(intervalHours, static_cast<bool>(aggregate));
  std::vector<int32_t> order;
  std::unordered_map<int32_t, std::vector<Sample>> groups;
  for (const Sample& sample : samples) {
    const int32_t bucket = BucketOf(sample.Time, start, intervalHours);
    auto [group, added] = groups.try_emplace(bucket);
    if (added) order.push_back(bucket);
    group->second.push_back(sample);
  }
  std::vector<TimePoint> points;
  points.reserve(order.size());
  for (const int32_t bucket : order) {
    points.push_back(TimePoint{MiddleOf(bucket, start, intervalHours), aggregate(groups[bucket])});
  }
  return points;
}

}  // namespace velkaro
