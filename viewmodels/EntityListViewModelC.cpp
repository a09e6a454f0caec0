/*
 * Loads one entity's shares for the last 30 days and draws them as percent columns. Setting Entity
 * leads to a request under a key made from the entity's number, and ShowData passes the reply's
 * items straight to the chart builder, without posting a callable.
 */
#include "viewmodels/EntityListViewModelC.h"

#include <fmt/format.h>

#include <utility>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts MonthSharesTexts{.Load = "Loading the shares of the last month.",
                                      .Fetch = "Fetching the shares of the last month.",
                                      .Refresh = ChartTexts::CommonRefresh};

// The prefix keeps these entries apart from the day shares, which use the same reply type and the
// same entity numbers: entity 17 has a separate key under each prefix.
std::string MonthSharesKey(const MainEntityRecord& entity) {
  return fmt::format("MonthShares{}{}", ChartCache::KeySeparator, entity.Number1);
}

}  // namespace

// The constructor is private, so make_shared cannot reach it. The model must be in its shared_ptr
// before Connect, which is given that pointer.
std::shared_ptr<EntityListViewModelC> EntityListViewModelC::Create(EntityPtr entity) {
  std::shared_ptr<EntityListViewModelC> model(new EntityListViewModelC());
  model->Connect(model);
  model->LoadWhenSet(model->Entity);
  model->Entity.Set(std::move(entity));
  return model;
}

EntityListViewModelC::EntityListViewModelC()
    : ChartViewModel(TextResourceSet3::MonthChartTitleText().value_or(""),
                     std::string(IconNames::Chart), MonthSharesTexts,
                     platform::locator::Locator::Current().GetLogger<EntityListViewModelC>()),
      chart_(std::make_shared<PercentColumnChartBuilderB>()) {
  // Beside the plot, the legend covers no column's labels.
  chart_->ConfigureLegend();
  DefineProperty<std::shared_ptr<PercentColumnChartBuilderB>>("Chart", [this] { return chart_; });
}

std::optional<std::string> EntityListViewModelC::CacheKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return MonthSharesKey(*entity);
}

std::optional<ChartRequest<ChartReplyB>> EntityListViewModelC::Request() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  // Key and number come from one read of Entity, so a change meanwhile cannot file one entity's
  // reply under another's key. The number is captured by value, and the call needs neither the
  // entity nor this model.
  return ChartRequest<ChartReplyB>{
      MonthSharesKey(*entity), [number = entity->Number1](std::shared_ptr<IServerApi> api) {
        // A fixed 30 days, not a calendar month: a call on 31 March reaches back to 1 March.
        const TimeWindow window = TimeWindow::Back(platform::core::TimeSpan::FromDays(30));
        return api->Operation15(number, window.FromText(), window.ToText());
      }};
}

void EntityListViewModelC::ClearChart() { chart_->Clear(); }

// Data is set on the main thread, so this chart is drawn at once. The builder appends columns: a
// result drawn after a later load's clear would add to them.
void EntityListViewModelC::ShowData(const ChartReplyB& data) {
  chart_->Clear();
  chart_->Update(data.Items);
}

}  // namespace velkaro
