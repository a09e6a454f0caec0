#include "viewmodels/EntityListViewModelD.h"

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
  return fmt::format("LevelTrend{}{}", ChartCache::KeySeparator, subject.Number64);
}

}  // namespace

std::shared_ptr<EntityListViewModelD> EntityListViewModelD::Create(SubjectPtr subject) {
  std::shared_ptr<EntityListViewModelD> model(new EntityListViewModelD());
  model->Connect(model);
  model->LoadWhenSet(model->Subject);
  model->Subject.Set(std::move(subject));
  return model;
}

EntityListViewModelD::EntityListViewModelD()
    : ChartViewModel(TextResourceSet3::LevelChartTitleText().value_or(""),
                     std::string(IconNames::Level), Texts,
                     platform::locator::Locator::Current().GetLogger<EntityListViewModelD>(),
                     platform::core::TimeSpan::FromDays(25)) {}

std::optional<std::string> EntityListViewModelD::CacheKey() const {
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  return KeyOf(*subject);
}

std::optional<ChartRequest<ChartReplyD>> EntityListViewModelD::Request() const {
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  return ChartRequest<ChartReplyD>{
      KeyOf(*subject), [id = subject->Number64](std::shared_ptr<IServerApi> api) {
        const TimeWindow window = TimeWindow::Back(platform::core::TimeSpan::FromDays(25));
        return api->Operation21(id, window.FromText(), window.ToText());
      }};
}

void EntityListViewModelD::ClearChart() { Chart()->Clear(); }

void EntityListViewModelD::ShowData(const ChartReplyD& data) {
  PostToChart(Chart(),
              [items = data.Items](LevelTrendChartBuilder& chart) { chart.Update(items); });
}

}  // namespace velkaro
