/*
 * Requests one subject's level shares for the two local days before today. Create hands a new
 * model and the subject to the base class's Start; Request pairs the subject's key with the server
 * call.
 */
#include "viewmodels/EntityListViewModelE.h"

#include <string>
#include <utility>

#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "viewmodels/IconNames.h"
#include "viewmodels/TimeWindow.h"

namespace velkaro {

namespace {

constexpr ChartTexts LevelShareTexts{.Load = ChartTexts::LevelLoad,
                                     .Fetch = ChartTexts::CommonFetch,
                                     .Refresh = ChartTexts::CommonRefresh};

}  // namespace

std::shared_ptr<EntityListViewModelE> EntityListViewModelE::Create(SubjectPtr subject) {
  return Start(std::shared_ptr<EntityListViewModelE>(new EntityListViewModelE()),
               std::move(subject));
}

EntityListViewModelE::EntityListViewModelE()
    : SubjectLevelChartViewModel(
          "LevelShare", TextResourceSet3::LevelShareChartTitleText().value_or(""),
          std::string(IconNames::Level), LevelShareTexts,
          platform::locator::Locator::Current().GetLogger<EntityListViewModelE>(),
          platform::core::TimeSpan::FromHours(24)) {}

std::optional<ChartRequest<ChartReplyD>> EntityListViewModelE::Request() const {
  const SubjectPtr subject = Subject.Get();
  if (!subject) return std::nullopt;
  // The callable holds only a copy of the id, so it can run after the subject has been replaced or
  // this model is gone.
  return ChartRequest<ChartReplyD>{
      KeyOf(*subject), [id = subject->Number64](std::shared_ptr<IServerApi> api) {
        // Made of local days, so today is left out: a call on 10 March covers 8 and 9 March,
        // whatever the hour.
        const TimeWindow window = TimeWindow::LocalDaysBeforeToday(2);
        return api->Operation22(id, window.FromText(), window.ToText());
      }};
}

}  // namespace velkaro
