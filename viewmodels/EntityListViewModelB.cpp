/*
 * Loads one entity's shares for the last 24 hours and draws them as percent columns. Setting
 * Entity starts a load: CacheKey names the cache entry, Request pairs the same key with the server
 * call, and a reply reaches the chart through ShowData. Without an entity there is neither a key
 * nor a call.
 */
#include "viewmodels/EntityListViewModelB.h"

#include <fmt/format.h>

#include <utility>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/PostToChart.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts DaySharesTexts{.Load = "Loading the shares of the last day.",
                                    .Fetch = "Fetching the shares of the last day.",
                                    .Refresh = ChartTexts::CommonRefresh};

// CacheKey and Request both build the key here, so the two cannot drift apart. It holds the number
// but not the window: for a Number1 of 17 it is DayShares, the separator and 17, today as well as
// tomorrow.
std::string DaySharesKey(const MainEntityRecord& entity) {
  return fmt::format("DayShares{}{}", ChartCache::KeySeparator, entity.Number1);
}

}  // namespace

std::shared_ptr<EntityListViewModelB> EntityListViewModelB::Create(EntityPtr entity) {
  std::shared_ptr<EntityListViewModelB> model(new EntityListViewModelB());
  model->Connect(model);
  // Comes before Set, so that the entity given to Create already starts a load.
  model->LoadWhenSet(model->Entity);
  model->Entity.Set(std::move(entity));
  return model;
}

EntityListViewModelB::EntityListViewModelB()
    : ChartViewModel(TextResourceSet3::DayChartTitleText().value_or(""),
                     std::string(IconNames::Chart), DaySharesTexts,
                     platform::locator::Locator::Current().GetLogger<EntityListViewModelB>()),
      chart_(std::make_shared<PercentColumnChartBuilder>()) {
  // Beside the plot, the legend covers no column's labels.
  chart_->ConfigureLegend();
  DefineProperty<std::shared_ptr<PercentColumnChartBuilder>>("Chart", [this] { return chart_; });
}

std::optional<std::string> EntityListViewModelB::CacheKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return DaySharesKey(*entity);
}

std::optional<ChartRequest<ChartReplyB>> EntityListViewModelB::Request() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return ChartRequest<ChartReplyB>{
      DaySharesKey(*entity), [number = entity->Number1](std::shared_ptr<IServerApi> api) {
        // Computed when the call runs, not when the request is built, so a delayed call still ends
        // its window at its own time.
        const TimeWindow window = TimeWindow::Back(platform::core::TimeSpan::FromHours(24));
        return api->Operation14(number, window.FromText(), window.ToText());
      }};
}

void EntityListViewModelB::ClearChart() { chart_->Clear(); }

// The builder appends columns: a result drawn after a later load's clear would add to them.
void EntityListViewModelB::ShowData(const ChartReplyB& data) {
  // The callable owns a copy of the items, so it does not depend on how long data lives.
  PostToChart(chart_, [items = data.Items](PercentColumnChartBuilder& chart) {
    chart.Clear();
    chart.Update(items);
  });
}

}  // namespace velkaro
