#include "viewmodels/EntityListViewModelE.h"

#include <fmt/format.h>

#include <utility>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/PostToChart.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts Texts{.Load = ChartTexts::LevelLoad,
                           .Fetch = ChartTexts::CommonFetch,
                           .Refresh = ChartTexts::CommonRefresh};

std::string KeyOf(const TextMappedRecord& subject) {
  return fmt::format("LevelShare{}{}", ChartCache::KeySeparator, subject.Number64);
}

}  // namespace

std::shared_ptr<EntityListViewModelE> EntityListViewModelE::Create(SubjectPtr subject) {
  std::shared_ptr<EntityListViewModelE> model(new EntityListViewModelE());
  model->Connect(model);
  model->LoadWhenSet(model->Subject);
  model->Subject.Set(std::move(subject));
  return model;
}

EntityListViewModelE::EntityListViewModelE()
    : ChartViewModel(TextResourceSet3::LevelShareChartTitleText().value_or(""),
                     std::string(IconNames::Level), Texts,
                     platform::locator::Locator::Current().GetLogger<EntityListViewModelE>(),
                     platform::core::TimeSpan::FromHours(24)) {}

std::optional<std::string> EntityListViewModelE::CacheKey() const {
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  return KeyOf(*subject);
}

std::optional<ChartRequest<ChartReplyD>> EntityListViewModelE::Request() const {
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  return ChartRequest<ChartReplyD>{
      KeyOf(*subject), [id = subject->Number64](std::shared_ptr<IServerApi> api) {
        const TimeWindow window = TimeWindow::LocalDaysBeforeToday(2);
        return api->Operation22(id, window.FromText(), window.ToText());
      }};
}

void EntityListViewModelE::ClearChart() { Chart()->Clear(); }

void EntityListViewModelE::ShowData(const ChartReplyD& data) {
  PostToChart(Chart(),
              [items = data.Items](LevelShareChartBuilder& chart) { chart.Update(items); });
}

}  // namespace velkaro
