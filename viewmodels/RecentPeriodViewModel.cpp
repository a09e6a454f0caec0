/*
 * Loads three series of one entity, averages each into four-hour buckets and hands them to the
 * chart. Request packs the cache key with a function that runs FetchData, which queries the server
 * and lets BuildData resample the reply. ShowData then posts the result to the chart builder on
 * the main thread. A failure puts an empty result into Data instead.
 */
#include "viewmodels/RecentPeriodViewModel.h"

#include <fmt/format.h>

#include <span>
#include <utility>
#include <vector>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "server/records/RecentSeriesReply.h"
#include "server/records/TimeBuckets.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/PostToChart.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

using platform::async::Task;

namespace {

constexpr ChartTexts Texts{.Load = "Loading the recent period.",
                           .Fetch = "Fetching the recent period.",
                           .Refresh = ChartTexts::CommonRefresh};
// 30 days in buckets of 4 hours make about 180 buckets for each series.
constexpr int BucketHours = 4;

// Shared by CacheKey and Request, so that both name the same entry for an entity; a change of the
// form must stay in this one place.
std::string RecentPeriodKey(const MainEntityRecord& entity) {
  return fmt::format("RecentPeriod{}{}", ChartCache::KeySeparator, entity.Number1);
}

// The average of the values a bucket has; none when it has none.
std::optional<double> AverageOfPresent(const std::vector<TimePoint>& group) {
  double sum = 0;
  int count = 0;
  for (const TimePoint& point : group) {
    // Points without a value count neither in the sum nor in the divisor: 2, none and 4 give 6 / 2
    // = 3, not 2.
    if (!point.Value) continue;
    sum += *point.Value;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

// One point per bucket of hours since the window's start, at the bucket's middle.
std::vector<TimePoint> ResampleSeries(const std::vector<TimePoint>& points,
                                      platform::core::DateTime start, int32_t hours) {
  // With a start at 00:00 and 4 hours, a value at 05:30 belongs to the bucket from 04:00 to 08:00,
  // whose point lies at 06:00.
  return TimeBuckets::GroupByHours<TimePoint>(std::span<const TimePoint>(points), start, hours,
                                              AverageOfPresent);
}

// All three series are bucketed from the same window start, so their points fall on the same
// times.
RecentPeriodData BuildData(const RecentSeriesReply& reply, const TimeWindow& window) {
  RecentPeriodData data;
  data.From = window.From;
  data.To = window.To;
  data.FirstSeries = ResampleSeries(reply.Series1, window.From, BucketHours);
  data.SecondSeries = ResampleSeries(reply.Series2, window.From, BucketHours);
  data.ScaledSeries = ResampleSeries(reply.Series3, window.From, BucketHours);
  return data;
}

// The parameters are taken by value because they must live on in the coroutine while it waits for
// the server. The same window serves the query and the buckets, so the two cannot drift apart.
Task<RecentPeriodData> FetchData(std::shared_ptr<IServerApi> api, int32_t number,
                                 TimeWindow window) {
  const RecentSeriesReply reply =
      co_await api->Operation12(number, window.FromText(), window.ToText()).ResumeOffMain();
  co_return BuildData(reply, window);
}

}  // namespace

std::shared_ptr<RecentPeriodViewModel> RecentPeriodViewModel::Create(EntityPtr entity) {
  std::shared_ptr<RecentPeriodViewModel> model(new RecentPeriodViewModel());
  model->Connect(model);
  // Wired before the entity is set, so that an entity given to Create already starts a load; a
  // null one leaves the model waiting for a later set.
  model->LoadWhenSet(model->Entity);
  model->Entity.Set(std::move(entity));
  return model;
}

RecentPeriodViewModel::RecentPeriodViewModel()
    : ChartViewModel(TextResourceSet3::TrendSeriesTitle1().value_or(""),
                     std::string(IconNames::Level), Texts,
                     platform::locator::Locator::Current().GetLogger<RecentPeriodViewModel>(),
                     platform::core::TimeSpan::FromDays(30)) {
  // Beside the plot, the legend covers no marker's text.
  Chart()->ConfigureLegend();
}

std::optional<std::string> RecentPeriodViewModel::CacheKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return RecentPeriodKey(*entity);
}

std::optional<std::string> RecentPeriodViewModel::SecondKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return fmt::format("RecentPeriodSecond{}{}", ChartCache::KeySeparator, entity->Number1);
}

// The number and the window are fixed when the request is made, so a later change of Entity does
// not alter a load under way. Without an entity there is nothing to ask for.
std::optional<ChartRequest<RecentPeriodData>> RecentPeriodViewModel::Request() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return ChartRequest<RecentPeriodData>{
      RecentPeriodKey(*entity),
      [number = entity->Number1, window = TimeWindow::LocalDaysThroughToday(30)](
          std::shared_ptr<IServerApi> api) { return FetchData(std::move(api), number, window); }};
}

void RecentPeriodViewModel::ClearChart() { Chart()->Clear(); }

void RecentPeriodViewModel::ShowData(const RecentPeriodData& data) {
  // The data is copied into the call, which runs later, when the reference given here may no
  // longer be valid.
  PostToChart(Chart(), [data](DualAxisTrendChartBuilder& chart) {
    if (data.From && data.To) chart.SetDateRange(*data.From, *data.To);
    chart.UpdateFirstSeries(data.FirstSeries);
    chart.UpdateSecondSeries(data.SecondSeries);
    chart.UpdateScaledSeries(data.ScaledSeries);
  });
}

// The empty result draws three empty series and leaves the date range as it is.
void RecentPeriodViewModel::OnFailed() { Data.Set(std::make_shared<const RecentPeriodData>()); }

}  // namespace velkaro
