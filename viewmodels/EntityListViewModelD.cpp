/*
 * Requests one subject's levels for the last 25 days. Create passes a new model and the subject to
 * the base class's Start, and Request supplies the key and the server call for the subject set at
 * that time.
 */
#include "viewmodels/EntityListViewModelD.h"

#include <string>
#include <utility>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts LevelTrendTexts{.Load = ChartTexts::LevelLoad,
                                     .Fetch = ChartTexts::CommonFetch,
                                     .Refresh = ChartTexts::CommonRefresh};

}  // namespace

std::shared_ptr<EntityListViewModelD> EntityListViewModelD::Create(SubjectPtr subject) {
  return Start(std::shared_ptr<EntityListViewModelD>(new EntityListViewModelD()),
               std::move(subject));
}

EntityListViewModelD::EntityListViewModelD()
    : SubjectLevelChartViewModel(
          "LevelTrend", TextResourceSet3::LevelChartTitleText().value_or(""),
          std::string(IconNames::Level), LevelTrendTexts,
          platform::locator::Locator::Current().GetLogger<EntityListViewModelD>(),
          platform::core::TimeSpan::FromDays(25)) {}

std::optional<ChartRequest<ChartReplyD>> EntityListViewModelD::Request() const {
  // Read once, so that the key and the id belong to the same subject even if Subject changes
  // meanwhile.
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  return ChartRequest<ChartReplyD>{
      KeyOf(*subject), [id = subject->Number64](std::shared_ptr<IServerApi> api) {
        // Counted back from the moment of the call: run on 26 June, it starts on 1 June. The
        // constructor gives the base class 25 days as well, so a new span has to be entered in
        // both places.
        const TimeWindow window = TimeWindow::Back(platform::core::TimeSpan::FromDays(25));
        return api->Operation21(id, window.FromText(), window.ToText());
      }};
}

}  // namespace velkaro
