/*
 * Loads one entity's two temperature series for the last 30 days and hands them to a temperature
 * chart. Setting Entity starts the load, Request supplies the key and the server call, and
 * ShowData posts both series of the reply to the chart. The chart itself belongs to the base class
 * and is reached through Chart().
 */
#include "viewmodels/EntityListViewModelF.h"

#include <fmt/format.h>

#include <utility>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/PostToChart.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts TemperatureTexts{.Load = "Loading the temperatures.",
                                      .Fetch = ChartTexts::CommonFetch,
                                      .Refresh = ChartTexts::CommonRefresh};

// The only place that forms the key, used for the lookup as well as for the request. The window is
// not part of it, so an entity keeps one key from day to day.
std::string TemperatureKey(const MainEntityRecord& entity) {
  return fmt::format("Temperature{}{}", ChartCache::KeySeparator, entity.Number1);
}

}  // namespace

std::shared_ptr<EntityListViewModelF> EntityListViewModelF::Create(EntityPtr entity) {
  std::shared_ptr<EntityListViewModelF> model(new EntityListViewModelF());
  model->Connect(model);
  // Has to precede Set; otherwise the first entity would be in place before anything reacts to it.
  model->LoadWhenSet(model->Entity);
  model->Entity.Set(std::move(entity));
  return model;
}

// The 30 days given to the base class match the window in Request; a change to one concerns the
// other.
EntityListViewModelF::EntityListViewModelF()
    : ChartViewModel(TextResourceSet3::TemperatureChartTitleText().value_or(""),
                     std::string(IconNames::Temperature), TemperatureTexts,
                     platform::locator::Locator::Current().GetLogger<EntityListViewModelF>(),
                     platform::core::TimeSpan::FromDays(30)) {}

std::optional<std::string> EntityListViewModelF::CacheKey() const {
  const EntityPtr entity = Entity.Get();
  if (!entity) return std::nullopt;
  return TemperatureKey(*entity);
}

std::optional<ChartRequest<ChartReplyF>> EntityListViewModelF::Request() const {
  const EntityPtr entity = Entity.Get();
  // A null entity is a valid state, the one before the first Set: it gives no request.
  if (!entity) return std::nullopt;
  return ChartRequest<ChartReplyF>{
      TemperatureKey(*entity), [number = entity->Number1](std::shared_ptr<IServerApi> api) {
        const TimeWindow window = TimeWindow::Back(platform::core::TimeSpan::FromDays(30));
        return api->Operation11(number, window.FromText(), window.ToText());
      }};
}

void EntityListViewModelF::ClearChart() { Chart()->Clear(); }

void EntityListViewModelF::ShowData(const ChartReplyF& data) {
  // Copies of both series travel in one callable, so the chart gets them together and neither
  // depends on the reply still being there.
  PostToChart(Chart(),
              [first = data.Series1, second = data.Series2](TemperatureChartBuilder& chart) {
                chart.UpdateSecondTemperature(second);
                chart.UpdateFirstTemperature(first);
              });
}

}  // namespace velkaro
