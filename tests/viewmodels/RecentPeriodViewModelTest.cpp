/*
 * Checks how a chart view model turns a server series into averaged points, stores the result in
 * the shared cache and copes with a refresh that fails. The fixture fakes three server calls: two
 * answer with empty replies, and the third returns the series or an error, depending on a flag.
 * Creating a model is enough to start its load, which takes a cached result if there is one and
 * asks the server otherwise. The cache outlives a single model, so the tests use a fresh record
 * number each.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartDates.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeZone.h"
#include "platform/net/ApiError.h"
#include "resources/TextResourceSet3.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/ChartCache.h"
#include "viewmodels/RecentPeriodViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using Text = std::optional<std::string>;

// 30 June 2024, 10:00 in a zone at UTC: the window starts on 31 May 00:00 UTC.
const DateTime RecentNow(2024, 6, 30, 10, 0, 0, 0, DateTimeKind::Utc);
const DateTime WindowStart(2024, 5, 31, 0, 0, 0, 0, DateTimeKind::Utc);
// The last whole second of the current day, so the window covers today to its end.
const DateTime WindowEnd(2024, 6, 30, 23, 59, 59, 0, DateTimeKind::Utc);

// Points are placed by their distance from the window's start, which makes it easy to see their
// bucket: hour 5 lies in the second one, from 4 to 8.
DateTime Hours(double hours) { return WindowStart + TimeSpan::FromHours(hours); }

class RecentPeriodViewModelTest : public ViewModelFixture {
 protected:
  void SetUp() override {
    ViewModelFixture::SetUp();
    platform::async::VirtualClock::Install(RecentNow.Ticks());
    platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan()));
    api->On<EventsReply, int64_t, Text, Text>("Operation24", [](int64_t, Text, Text) {
      return Task<EventsReply>::FromResult(EventsReply{});
    });
    api->On<EntriesReply, int64_t, Text, Text>("Operation23", [](int64_t, Text, Text) {
      return Task<EntriesReply>::FromResult(EntriesReply{});
    });
    api->On<RecentSeriesReply, int32_t, Text, Text>("Operation12", [this](int32_t, Text, Text) {
      if (failSeries) {
        // The error comes as a failed task, not as an exception thrown by the call itself.
        return Task<RecentSeriesReply>::FromError(platform::net::ApiError(
            platform::net::HttpMethod::Get, "https://server.invalid/recent", 503, "Busy", {}, ""));
      }
      return Task<RecentSeriesReply>::FromResult(reply);
    });
  }

  static void Settle(const RecentPeriodViewModel& model) {
    // Both commands are waited for, since a test may have started either the first load or a
    // refresh.
    ViewModelFixture::Settle({model.LoadCommand(), model.RefreshCommand()});
  }

  RecentSeriesReply reply{
      // Two points in the first four hours, an absent one and a present one in the next four.
      {{Hours(1), 10.0}, {Hours(2), 20.0}, {Hours(5), std::nullopt}, {Hours(6), 30.0}},
      {{Hours(1), std::nullopt}},
      {}};
  bool failSeries = false;
};

TEST_F(RecentPeriodViewModelTest, EachSeriesIsAveragedOverFourHourBucketsOfTheWindow) {
  // The record number is part of the cache key; a number used before could bring back another
  // test's result instead of a load.
  const auto model = RecentPeriodViewModel::Create(MakeEntity(UniqueNumber()));
  Settle(*model);
  const auto data = model->Data.Get();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->From, WindowStart);
  EXPECT_EQ(data->To, WindowEnd);
  ASSERT_EQ(data->FirstSeries.size(), 2u);
  // The first bucket runs from hour 0 to 4, and its point stands in the middle, at hour 2, with
  // (10 + 20) / 2 = 15.
  EXPECT_EQ(data->FirstSeries[0].Time, Hours(2));
  EXPECT_EQ(data->FirstSeries[0].Value, 15.0);
  EXPECT_EQ(data->FirstSeries[1].Time, Hours(6));
  // The absent value at hour 5 is left out of the average. Counted as zero it would have given 15
  // instead of 30.
  EXPECT_EQ(data->FirstSeries[1].Value, 30.0);
  ASSERT_EQ(data->SecondSeries.size(), 1u);
  EXPECT_EQ(data->SecondSeries[0].Value, std::nullopt) << "a bucket without values is absent";
  EXPECT_TRUE(data->ScaledSeries.empty());
  EXPECT_EQ(model->Chart()->Series(0)->Points().size(), 2u);
  EXPECT_EQ(model->Title.Get(), TextResourceSet3::TrendSeriesTitle1().value_or(""));
}

TEST_F(RecentPeriodViewModelTest, TheResultGoesThroughTheCacheUnchanged) {
  const int32_t number = UniqueNumber();
  const auto first = RecentPeriodViewModel::Create(MakeEntity(number));
  Settle(*first);
  const auto cached =
      platform::async::Wait(ChartCache::Store().Get<RecentPeriodData>(*first->CacheKey()));
  const auto loaded = first->Data.Get();
  EXPECT_EQ(cached.From, loaded->From);
  // The kind is checked as well as the value, because a date that came back as local would be
  // drawn at a shifted place.
  EXPECT_EQ(cached.From->Kind(), DateTimeKind::Utc);
  EXPECT_EQ(cached.To, loaded->To);
  ASSERT_EQ(cached.FirstSeries.size(), loaded->FirstSeries.size());
  for (size_t n = 0; n < cached.FirstSeries.size(); ++n) {
    EXPECT_EQ(cached.FirstSeries[n].Time, loaded->FirstSeries[n].Time);
    EXPECT_EQ(cached.FirstSeries[n].Value, loaded->FirstSeries[n].Value);
  }
  EXPECT_EQ(cached.SecondSeries.size(), 1u);
  // An absent value must come back absent and not as zero.
  EXPECT_EQ(cached.SecondSeries[0].Value, std::nullopt);
}

TEST_F(RecentPeriodViewModelTest, ACachedResultWithEmptyListsEmptiesTheSeriesAndSetsItsWindow) {
  const int32_t number = UniqueNumber();
  RecentPeriodData empty;
  empty.From = Hours(24);
  empty.To = Hours(48);
  // The entry must be there before the model is created, under the same key that the model builds
  // from its record number.
  platform::async::Wait(ChartCache::Store().Insert("RecentPeriod_" + std::to_string(number), empty,
                                                   ChartCache::Expiry()));
  const auto model = RecentPeriodViewModel::Create(MakeEntity(number));
  Settle(*model);
  // The cached entry counts as a result although its lists are empty, so the series is not
  // requested.
  EXPECT_TRUE(CallsOf("Operation12").empty());
  EXPECT_TRUE(model->Chart()->Series(0)->Points().empty());
  EXPECT_EQ(model->Chart()->DateAxis()->Minimum(), ChartDates::ToLocalValue(Hours(24)));
}

TEST_F(RecentPeriodViewModelTest, ARefreshWhoseSeriesFailEndsWithTheEmptyResultAndKeepsTheEntry) {
  const auto model = RecentPeriodViewModel::Create(MakeEntity(UniqueNumber()));
  Settle(*model);
  // Kept to compare with the axis after the failed refresh.
  const double start = *model->Chart()->DateAxis()->Minimum();
  // Drops the lines of the first load, so the single error expected below can only come from the
  // refresh.
  logs->Clear();
  failSeries = true;
  model->RefreshCommand()->Execute({});
  Settle(*model);
  // One call from the first load and one from the refresh: the failing series does not stop the
  // other requests.
  EXPECT_EQ(CallsOf("Operation24").size(), 2u) << "the markers were refreshed";
  EXPECT_EQ(CallsOf("Operation23").size(), 2u);
  const auto errors = ErrorLines();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Text, RecentPeriodViewModel::RefreshErrorText);
  EXPECT_EQ(HandledErrors(), 1);
  const auto data = model->Data.Get();
  ASSERT_NE(data, nullptr);
  // The empty result has no window of its own, which is why the axis can keep the earlier range.
  EXPECT_EQ(data->From, std::nullopt);
  EXPECT_TRUE(data->FirstSeries.empty());
  EXPECT_TRUE(model->Chart()->Series(0)->Points().empty());
  EXPECT_EQ(model->Chart()->DateAxis()->Minimum(), start) << "the date range stays";
  const auto cached =
      platform::async::Wait(ChartCache::Store().Get<RecentPeriodData>(*model->CacheKey()));
  // The entry still has the two averaged points of the first load, so the empty result was not
  // written over it.
  EXPECT_EQ(cached.FirstSeries.size(), 2u);
}

}  // namespace
}  // namespace velkaro::test
