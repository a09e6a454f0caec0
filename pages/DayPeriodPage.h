#pragma once

#include <memory>

#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "server/records/MainEntityRecord.h"
#include "viewmodels/PeriodCountViewModel.h"

namespace velkaro {

// The status entries of one entity, each a cell of five values on the entry's own colour; the
// list shows its refresh indicator while the view model loads. A tab of the entity's tab page,
// which sets the view model's Record when the user steps to another entity.
class DayPeriodPage final : public platform::ui::ContentPage {
 public:
  // Made through its shared owner, since the page names itself; starts the entity's load.
  static std::shared_ptr<DayPeriodPage> Create(std::shared_ptr<const MainEntityRecord> entity);

  const std::shared_ptr<PeriodCountViewModel> ViewModel = PeriodCountViewModel::Create();
  const std::shared_ptr<platform::ui::ListView> PeriodList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RetainElement);

 private:
  DayPeriodPage() = default;

  void BuildLayout();
};

}  // namespace velkaro
