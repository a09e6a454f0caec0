#pragma once

#include <memory>

#include "pages/OpeningGate.h"
#include "platform/core/Connection.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "viewmodels/StoreBackedViewModel.h"

namespace velkaro {

// The stored subjects in subject order; a tapped one opens its subject page through the view
// model. Main thread.
class CellListPageB final : public platform::ui::ContentPage {
 public:
  // Made through its shared owner, like every page that registers names.
  static std::shared_ptr<CellListPageB> Create();

  std::shared_ptr<StoreBackedViewModel> ViewModel = std::make_shared<StoreBackedViewModel>();

  const std::shared_ptr<platform::ui::ListView> RecordList =
      std::make_shared<platform::ui::ListView>(
          platform::ui::ListViewCachingStrategy::RecycleElement);

 private:
  CellListPageB() = default;

  void BuildLayout();
  void OnRecordTapped(const platform::ui::ItemTappedArgs& args);

  OpeningGate opening_;
  platform::core::Connection recordTapped_;
  platform::core::Connection openErrors_;
};

}  // namespace velkaro
