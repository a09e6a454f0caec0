/*
 * Shows the distribution chart of one kind over a chosen number of months. Create connects the
 * model, ties loading to Months and starts the first load. CacheKey and Request describe the reply
 * for the current months, and ShowData hands a reply's items to the chart.
 */
#include "viewmodels/EntityListViewModelA.h"

#include <fmt/format.h>

#include <utility>

#include "platform/locator/Locator.h"
#include "viewmodels/PostToChart.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts DistributionTexts{.Load = "Loading the distribution.",
                                       .Fetch = ChartTexts::CommonFetch,
                                       .Refresh = ChartTexts::CommonRefresh};

// The separator keeps kind "A1" with 2 months apart from kind "A" with 12.
std::string DistributionKey(const std::string& kind, int32_t months) {
  return fmt::format("Distribution{}{}{}", kind, ChartCache::KeySeparator, months);
}

}  // namespace

std::shared_ptr<EntityListViewModelA> EntityListViewModelA::Create(std::string kind,
                                                                   std::string title,
                                                                   std::string icon) {
  std::shared_ptr<EntityListViewModelA> model(
      new EntityListViewModelA(std::move(kind), std::move(title), std::move(icon)));
  // Needs a shared pointer to the model, which its constructor cannot supply, so the connecting
  // happens here.
  model->Connect(model);
  model->LoadWhenSet(model->Months);
  model->LoadCommand()->Execute().Launch();
  return model;
}

EntityListViewModelA::EntityListViewModelA(std::string kind, std::string title, std::string icon)
    : ChartViewModel(title, std::move(icon), DistributionTexts,
                     platform::locator::Locator::Current().GetLogger<EntityListViewModelA>()),
      kind_(std::move(kind)),
      chart_(std::make_shared<DistributionChartBuilder>(title)) {
  DefineProperty<std::string>("Kind", [this] { return kind_; });
  DefineProperty<std::shared_ptr<DistributionChartBuilder>>("Chart", [this] { return chart_; });
}

std::optional<std::string> EntityListViewModelA::CacheKey() const {
  return DistributionKey(kind_, Months.Get());
}

std::optional<ChartRequest<ChartReplyA>> EntityListViewModelA::Request() const {
  const int32_t months = Months.Get();
  // Kind and months are copied, so key and call agree even if Months changes in between; the
  // window is worked out when the call runs, not when the request is built.
  return ChartRequest<ChartReplyA>{
      DistributionKey(kind_, months), [kind = kind_, months](std::shared_ptr<IServerApi> api) {
        const TimeWindow window = TimeWindow::MonthsBack(months);
        return api->Operation26(kind, window.FromText(), window.ToText());
      }};
}

void EntityListViewModelA::ClearChart() { chart_->Clear(); }

void EntityListViewModelA::ShowData(const ChartReplyA& data) {
  // The items are copied, so the posted work does not depend on the reply's lifetime.
  PostToChart(chart_,
              [items = data.Items](DistributionChartBuilder& chart) { chart.Update(items); });
}

}  // namespace velkaro
