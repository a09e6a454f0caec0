/*
 * Checks that WindowData, built from a seed and a reference time, gives replies that stay within
 * the site's history, repeat from call to call and suit the charts that draw them. The queries
 * take a window and the current time, which is the fixed kNow here, so the results don't depend on
 * the day of the run. DatesOf and ReplyKinds bring the different replies down to plain lists of
 * dates, so that one set of bounds can be checked on each kind. Events merges two of the replies
 * for the tests of spacing and repeatability.
 */
#include "tools/devserver/WindowData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/core/TimeSpan.h"

namespace velkaro::devserver::test {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;

// The history is counted back from this time: the first test expects it to start 18 months
// earlier, at 12:00 on 2022-12-03.
const DateTime kReference(2024, 6, 3, 12, 0, 0, 0, DateTimeKind::Utc);
// Some days after the start, as a running server's clock is.
const DateTime kNow = kReference + TimeSpan::FromDays(3);

// The dates of one kind of reply over a window.
using Dates = std::function<std::vector<DateTime>(const WindowData&, DateTime, DateTime)>;

// The date is read through a function because the reply types name it differently: Time, Date or
// Optional1.
template <class Items, class Date>
std::vector<DateTime> DatesOf(const Items& items, Date date) {
  std::vector<DateTime> dates;
  for (const auto& item : items) dates.push_back(date(item));
  return dates;
}

// A kind added here is covered by the window bounds test without further code. The names label
// failures, and "window records" is also compared by text there, to leave that kind out of the
// strictest bound.
std::vector<std::pair<std::string, Dates>> ReplyKinds() {
  // The lambdas that use this hold a copy, as they are called after this function has returned.
  const auto time = [](const auto& item) { return item.Time; };
  return {
      {"series",
       [=](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Series(4, from, to, kNow).Series1, time);
       }},
      {"recent",
       [=](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Recent(4, from, to, kNow).Series3, time);
       }},
      {"day columns",
       [=](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Shares(4, 0, from, to, kNow).Items, time);
       }},
      {"month columns",
       [=](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Shares(4, 1, from, to, kNow).Items, time);
       }},
      {"measurements",
       [=](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Measurements(1003, 1, from, to, kNow).Items, time);
       }},
      {"entries",
       [](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Entries(4, 0, from, to, kNow).Items,
                        [](const auto& item) { return item.Date; });
       }},
      {"statuses",
       [](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Statuses(4, from, to, kNow).Items,
                        [](const auto& item) { return item.Date; });
       }},
      {"window records",
       [](const WindowData& data, DateTime from, DateTime to) {
         return DatesOf(data.Window(from, to, kNow),
                        [](const auto& item) { return *item.Optional1; });
       }},
  };
}

TEST(WindowDataTest, EveryReplyCoversOnlyThePartOfItsWindowInsideTheSitesHistory) {
  const WindowData data(1, kReference);
  const DateTime start = data.History().Start();
  EXPECT_EQ(start, DateTime(2022, 12, 3, 12, 0, 0, 0, DateTimeKind::Utc));
  const DateTime longAgo = kNow.AddYears(-1000);
  for (const auto& [kind, dates] : ReplyKinds()) {
    SCOPED_TRACE(kind);
    // The window reaches past both ends of the history, so the dates show the limits set by the
    // data and not those of the request.
    const auto all = dates(data, longAgo, kNow + TimeSpan::FromDays(30));
    // Ends the test on an empty reply, as min_element would then return the end iterator, which
    // can't be dereferenced.
    ASSERT_FALSE(all.empty());
    EXPECT_GE(*std::min_element(all.begin(), all.end()), start);
    // Window records may lie up to 8 hours ahead of the clock, here until 20:00 on 6 June. The
    // other kinds are held to kNow itself below.
    EXPECT_LE(*std::max_element(all.begin(), all.end()), kNow + TimeSpan::FromHours(8));
    EXPECT_TRUE(dates(data, longAgo, start - TimeSpan::FromHours(1)).empty());
    if (kind != "window records") {
      EXPECT_LE(*std::max_element(all.begin(), all.end()), kNow);
    }
  }
  // The distribution is in proportion to the window's part inside the history.
  const auto total = [&](DateTime from) {
    double sum = 0;
    for (const auto& item : data.Distribution("kind", from, kNow, kNow).Items) sum += item.Value6;
    return sum;
  };
  EXPECT_TRUE(
      data.Distribution("kind", longAgo, start - TimeSpan::FromDays(1), kNow).Items.empty());
  // The window from here to kNow is twice as long as the history up to now, and its first half
  // lies before the start. Half of the full total is expected, give or take a tenth of that total,
  // so 40% to 60% of it passes.
  const DateTime halfIn = start - (kNow - start);
  EXPECT_NEAR(total(halfIn), total(start) / 2, total(start) * 0.1);
}

// The entity's status entries and entries together: what its charts mark.
std::vector<DateTime> Events(const WindowData& data, int64_t entity, DateTime from, DateTime to) {
  std::vector<DateTime> times;
  for (const auto& status : data.Statuses(entity, from, to, kNow).Items)
    times.push_back(status.Date);
  for (const auto& entry : data.Entries(entity, 0, from, to, kNow).Items) {
    times.push_back(entry.Date);
  }
  // The loops append the entries after the statuses, whatever their dates. The gap check compares
  // neighbours, so it needs them in time order.
  std::sort(times.begin(), times.end());
  return times;
}

TEST(WindowDataTest, AnEntityHasAFewEventsAWeekNeverTwoWithin44Hours) {
  const WindowData data(2026, kReference);
  for (int64_t entity = 1; entity <= 40; ++entity) {
    SCOPED_TRACE(entity);
    const auto times = Events(data, entity, kNow - TimeSpan::FromDays(30), kNow);
    EXPECT_GE(times.size(), 4u);
    EXPECT_LE(times.size(), 16u);
    for (std::size_t i = 1; i < times.size(); ++i) {
      EXPECT_GE(times[i] - times[i - 1], TimeSpan::FromHours(44)) << i;
    }
  }
  const auto year = Events(data, 7, kNow.AddYears(-1), kNow);
  // Allows 2.2 to 3.4 events a week, which is 115 to 176 in the year. The whole year lies inside
  // the history.
  EXPECT_NEAR(static_cast<double>(year.size()) / 52.0, 2.8, 0.6);
}

TEST(WindowDataTest, SeriesKeepToTheirChartsScalesWithADailyRhythm) {
  const WindowData data(2026, kReference);
  const DateTime from = kNow - TimeSpan::FromDays(30);
  // The drawn value of a series, its chart's scale, and hours near its high and low (a month
  // has a point every other hour).
  struct Case {
    std::string Name;
    std::vector<TimePoint> Points;
    std::function<double(double)> Drawn;
    double Low, High;
    int PeakHour, TroughHour;
  };
  const auto same = [](double value) { return value; };
  const RecentSeriesReply recent = data.Recent(9, from, kNow, kNow);
  // The scaled chart turns its values upside down: 1.3 is drawn at 80 - 78 = 2 and 1.2 at 80 - 72
  // = 8, so its peak hour is where the raw value is low. Its scale of 0 to 12 admits raw values
  // from about 1.133 to 1.333.
  const Case cases[] = {
      {"temperature", data.Series(9, from, kNow, kNow).Series1, same, 0, 40, 14, 2},
      {"activity", recent.Series1, same, 0, 60, 10, 22},
      {"scaled", recent.Series3, [](double value) { return 80 - 60 * value; }, 0, 12, 4, 16},
  };
  for (const Case& series : cases) {
    SCOPED_TRACE(series.Name);
    std::map<int, std::vector<double>> byHour;
    int missing = 0;
    for (const TimePoint& point : series.Points) {
      if (!point.Value) {
        ++missing;
        continue;
      }
      const double drawn = series.Drawn(*point.Value);
      EXPECT_GE(drawn, series.Low);
      EXPECT_LE(drawn, series.High);
      byHour[point.Time.Hour()].push_back(drawn);
    }
    // With integer division, 360 points allow at most 35 gaps. An empty series fails too, as 0 is
    // not below 0.
    EXPECT_LT(missing, static_cast<int>(series.Points.size()) / 10);
    const auto mean = [](const std::vector<double>& values) {
      double sum = 0;
      for (const double value : values) sum += value;
      return sum / static_cast<double>(values.size());
    };
    // An hour without values gives 0 / 0, which is NaN, and the comparison then fails. Both hours
    // must therefore be ones the series has points for.
    EXPECT_GT(mean(byHour[series.PeakHour]), mean(byHour[series.TroughHour]));
  }
  // The scaled series crosses the chart's bands, 2.85 to 3.5 and above.
  const auto drawn = [](const TimePoint& point) { return 80 - 60 * point.Value.value_or(1.3); };
  EXPECT_TRUE(std::any_of(recent.Series3.begin(), recent.Series3.end(),
                          [&](const TimePoint& point) { return drawn(point) < 2.85; }));
  EXPECT_TRUE(std::any_of(recent.Series3.begin(), recent.Series3.end(),
                          [&](const TimePoint& point) { return drawn(point) > 3.5; }));
}

TEST(WindowDataTest, ColumnsComeAnHourADayAndAWeekAMonthWithSharesTallEnoughForLabels) {
  const WindowData data(2026, kReference);
  // A day back from a minute before the hour, as the app asks: 24 whole hours.
  const DateTime to = kNow - TimeSpan::FromMinutes(1);
  // With the end at 11:59, the window holds the hours from 12:00 the day before to 11:00, and no
  // hour falls on an edge.
  const auto day = data.Shares(3, 0, to - TimeSpan::FromHours(24), to, kNow).Items;
  const auto month = data.Shares(3, 1, to - TimeSpan::FromDays(30), to, kNow).Items;
  EXPECT_EQ(day.size(), 24u);
  // 30 days are about 4.3 weeks, so 4 or 5 weekly columns fit, depending on where the window cuts
  // the weeks.
  EXPECT_GE(month.size(), 4u);
  EXPECT_LE(month.size(), 5u);
  for (const auto* columns : {&day, &month}) {
    for (const MeasurementRecordA& column : *columns) {
      for (const double share :
           {column.Value1, column.Value2, column.Value3, column.Value4, column.Value5}) {
        EXPECT_GE(share, 6.0) << column.Time.Ticks();
      }
      // Five shares of at least 6 that add up to 100 leave at most 76 for one of them.
      EXPECT_NEAR(column.Value1 + column.Value2 + column.Value3 + column.Value4 + column.Value5,
                  100.0, 1e-9);
    }
  }
}

TEST(WindowDataTest, OverlappingWindowsAgreeAndOtherSeedsDiffer) {
  const WindowData data(5, kReference);
  const auto longer = data.Series(2, kNow - TimeSpan::FromDays(10), kNow, kNow).Series1;
  const auto shorter = data.Series(2, kNow - TimeSpan::FromDays(2), kNow, kNow).Series1;
  ASSERT_FALSE(shorter.empty());
  // Finding the shorter window's first time in the longer one shows that both use the same grid of
  // times. The values must then match as well, so they can't depend on where a window begins.
  const auto found = std::find_if(longer.begin(), longer.end(), [&](const TimePoint& point) {
    return point.Time == shorter.front().Time;
  });
  ASSERT_NE(found, longer.end());
  EXPECT_EQ(found->Value, shorter.front().Value);
  // A second instance with the same seed and reference has to repeat the events exactly, while
  // another seed has to change them.
  EXPECT_EQ(Events(data, 2, kNow - TimeSpan::FromDays(30), kNow),
            Events(WindowData(5, kReference), 2, kNow - TimeSpan::FromDays(30), kNow));
  EXPECT_NE(Events(data, 2, kNow - TimeSpan::FromDays(30), kNow),
            Events(WindowData(6, kReference), 2, kNow - TimeSpan::FromDays(30), kNow));
}

}  // namespace
}  // namespace velkaro::devserver::test
