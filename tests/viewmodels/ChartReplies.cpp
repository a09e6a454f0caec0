/*
 * Builds server replies of a chosen size and counts their points again, so that a test can
 * recognise a reply by its size alone. Answer calls the builders with the count of the next
 * scripted answer, and the probe applies PointCount to the values Data takes and to cache entries.
 * A count of zero gives empty lists.
 */
#include "tests/viewmodels/ChartReplies.h"

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace velkaro::test {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;

namespace {

// Hours past 23 run on into the next day: 25 gives 01:00 on 2 March.
DateTime Hour(int n) {
  return DateTime(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc) + TimeSpan::FromHours(n);
}

// Three points an hour apart fall at 00:00, 01:00 and 02:00 with the values 20, 21 and 22.
std::vector<TimePoint> Points(int count, TimeSpan apart) {
  std::vector<TimePoint> points;
  for (int n = 0; n < count; ++n)
    points.push_back({Hour(0) + TimeSpan(apart.Ticks() * n), 20.0 + n});
  return points;
}

}  // namespace

ChartReplyA ReplyA(int count) {
  ChartReplyA reply;
  for (int n = 0; n < count; ++n) reply.Items.push_back({n, 1, 2, 3, 4, 5, 6.0 + n});
  return reply;
}

ChartReplyB ReplyB(int count) {
  ChartReplyB reply;
  for (int n = 0; n < count; ++n) reply.Items.push_back({Hour(n), 10, 20, 30, 20, 20});
  return reply;
}

ChartReplyD ReplyD(int count) {
  ChartReplyD reply;
  for (int n = 0; n < count; ++n) reply.Items.push_back({Hour(n), 1, 2, 3, 4, 5, 6.0 + n});
  // Follows the count, so replies of different sizes differ here too.
  reply.LatestResult = count;
  return reply;
}

ChartReplyF ReplyF(int count) {
  const TimeSpan hour = TimeSpan::FromHours(1);
  return ChartReplyF{Points(count, hour), Points(count, hour)};
}

RecentSeriesReply RecentReply(int count) {
  // A day apart, so the four-hour buckets keep every point.
  const TimeSpan day = TimeSpan::FromDays(1);
  return RecentSeriesReply{Points(count, day), Points(count, day), Points(count, day)};
}

}  // namespace velkaro::test

namespace velkaro::test {

std::size_t PointCount(const ChartReplyA& reply) { return reply.Items.size(); }
std::size_t PointCount(const ChartReplyB& reply) { return reply.Items.size(); }
std::size_t PointCount(const ChartReplyD& reply) { return reply.Items.size(); }
// ReplyF fills both of its lists to the same length, so counting the first is enough.
std::size_t PointCount(const ChartReplyF& reply) { return reply.Series1.size(); }
std::size_t PointCount(const RecentPeriodData& data) { return data.FirstSeries.size(); }

}  // namespace velkaro::test
