#pragma once

#include <memory>

#include "pages/SubjectChoice.h"
#include "platform/async/Task.h"
#include "platform/core/Connection.h"
#include "platform/rx/DerivedList.h"
#include "platform/rx/Subject.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ListView.h"
#include "viewmodels/SavedSignal.h"
#include "viewmodels/StoreCommandViewModel.h"

namespace velkaro {

// The stored subject filters, each with a switch; the button below writes all of them back in
// one transaction, signals DataChanged and closes the page. Leaving by the back button stores
// nothing. Main thread.
class ButtonListPage final : public platform::ui::ContentPage {
 public:
  using ChoiceList =
      platform::rx::DerivedList<StoreCommandViewModel::FilterPtr, std::shared_ptr<SubjectChoice>>;

  // Made through its shared owner, since the save outlives the click that starts it.
  static std::shared_ptr<ButtonListPage> Create();

  // Receives true after every save, on the main thread; the dashboard's record source reloads
  // on it.
  static const platform::rx::Subject<bool>& DataChanged() { return SavedSignal(); }

  const std::shared_ptr<StoreCommandViewModel> ViewModel =
      std::make_shared<StoreCommandViewModel>();
  // The view model's filters as rows whose switches write their flags.
  const std::shared_ptr<ChoiceList> Rows;
  const std::shared_ptr<platform::ui::ListView> Choices = std::make_shared<platform::ui::ListView>(
      platform::ui::ListViewCachingStrategy::RetainElement);

 private:
  ButtonListPage();

  void BuildLayout();
  // A failed write keeps the page and the stored rows as they were, signals nothing and shows
  // the error alert.
  static platform::async::Task<> SaveAndClose(std::shared_ptr<ButtonListPage> page);

  platform::core::Connection saveClicked_;
};

}  // namespace velkaro
