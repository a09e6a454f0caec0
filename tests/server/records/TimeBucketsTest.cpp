/*
 * Checks the grouping of timed samples into intervals of whole hours counted from a start time. A
 * sample's distance from the start, divided by the interval length, gives its bucket number; each
 * filled bucket yields one point in the middle of its interval, with the value the aggregate
 * returns. The helpers place samples in hours relative to Start and group them with a plain
 * average.
 */
#include "server/records/TimeBuckets.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Error.h"
#include "server/records/MeasurementRecordA.h"

namespace velkaro {
namespace {

using platform::core::DateTime;

const DateTime Start(2024, 3, 10);

MeasurementRecordA At(double hours, double value = 0) {
  MeasurementRecordA sample;
  sample.Time = Start.AddHours(hours);
  sample.Value1 = value;
  return sample;
}

// Returns an optional to fit the aggregate's type, which allows for no value. An empty bucket
// would give NaN here, not an empty optional.
std::optional<double> Average(const std::vector<MeasurementRecordA>& bucket) {
  double sum = 0;
  for (const auto& sample : bucket) sum += sample.Value1;
  return sum / static_cast<double>(bucket.size());
}

std::vector<TimePoint> Group(const std::vector<MeasurementRecordA>& samples, int32_t hours) {
  return TimeBuckets::GroupByHours<MeasurementRecordA>(samples, Start, hours, Average);
}

TEST(TimeBucketsTest, SamplesFallIntoWholeIntervalsAndPointsSitInTheMiddle) {
  // Hours 1 and 5:59 share bucket 0 and average (2 + 4) / 2 = 3 at hour 3. Hour 6 already opens
  // bucket 1, with its middle at 9, and hour 13 falls into bucket 2, with its middle at 15.
  const auto points = Group({At(1, 2), At(5 + 59.0 / 60, 4), At(6, 10), At(13, 20)}, 6);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].Time, Start.AddHours(3));
  EXPECT_EQ(points[0].Value, 3.0);
  EXPECT_EQ(points[1].Time, Start.AddHours(9));
  EXPECT_EQ(points[1].Value, 10.0);
  EXPECT_EQ(points[2].Time, Start.AddHours(15));
}

TEST(TimeBucketsTest, BucketNumbersTruncateTowardZero) {
  // Both -2 / 6 and 2 / 6 truncate to 0, so bucket 0 takes samples from either side of the start.
  // -7 / 6 gives -1, whose middle is -6 + 3 = -3.
  const auto points = Group({At(-2), At(-7), At(2)}, 6);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].Time, Start.AddHours(3));
  EXPECT_EQ(points[1].Time, Start.AddHours(-3));
}

TEST(TimeBucketsTest, OneHourIntervalsAndNewestFirstOrder) {
  // Half of a one-hour interval counts as zero whole hours, so each point sits at the start of its
  // hour: 5.5 gives 5. Points keep the order in which their samples came and are not sorted by
  // time.
  const auto points = Group({At(5.5), At(3.2), At(0.1)}, 1);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].Time, Start.AddHours(5));
  EXPECT_EQ(points[1].Time, Start.AddHours(3));
  EXPECT_EQ(points[2].Time, Start);
}

TEST(TimeBucketsTest, AnAggregateWithoutValueStillGivesAPoint) {
  const std::vector<MeasurementRecordA> samples{At(1)};
  const auto points = TimeBuckets::GroupByHours<MeasurementRecordA>(
      samples, Start, 6, [](const auto&) { return std::optional<double>(); });
  ASSERT_EQ(points.size(), 1u);
  EXPECT_FALSE(points[0].Value.has_value());
  EXPECT_TRUE(Group({}, 6).empty());
}

TEST(TimeBucketsTest, RefusesIntervalsOfNoHoursAndPointsOutsideTheCalendar) {
  for (int32_t hours : {0, -6}) {
    EXPECT_THROW(Group({At(1)}, hours), platform::core::ArgumentOutOfRangeError) << hours;
  }
  const std::vector<MeasurementRecordA> samples{At(1)};
  // The samples and the interval are valid here, so the missing aggregate alone causes the error.
  EXPECT_THROW(TimeBuckets::GroupByHours<MeasurementRecordA>(samples, Start, 6, nullptr),
               platform::core::ArgumentMissingError);
  // Half an interval of two billion hours lies beyond the calendar.
  EXPECT_THROW(Group({At(1)}, 2'000'000'000), platform::core::ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace velkaro
