#pragma once

#include <memory>

#include "pages/TemplatedGridListPageBase.h"
#include "platform/core/Value.h"
#include "platform/ui/Page.h"
#include "viewmodels/HelperPropertyViewModel.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro {

// The search of entities on the server: the results in three columns below their captions and
// the keypad below them. A tapped result opens the removal of its event key for confirmation.
class TemplatedGridListPage final : public TemplatedGridListPageBase<HelperPropertyViewModel> {
 public:
  // Made through its shared owner, since its handlers hold it weakly.
  static std::shared_ptr<TemplatedGridListPage> Create(
      std::shared_ptr<HelperPropertyViewModel> viewModel);
  // A new page over a new view model, its use timed: the menu's and the confirmation's way in.
  static std::shared_ptr<TemplatedGridListPage> CreateTimed();

  // The removal that a tap on the item confirms: the result's number, id and name. None for
  // anything but a result, and for a result whose id does not fit the removal's 32 bits (logged):
  // cut down, it would name another entity.
  static std::shared_ptr<RemoveEventKeyViewModel> ConfirmationModelFor(
      const platform::core::Value& item);
  // Whether the item is a result whose removal can be confirmed; one with too wide an id is
  // logged.
  static bool OpensConfirmation(const platform::core::Value& item);

 protected:
  std::shared_ptr<platform::ui::Page> ConfirmationFor(
      const platform::core::Value& item) const override;

 private:
  explicit TemplatedGridListPage(std::shared_ptr<HelperPropertyViewModel> viewModel);

  void BuildLayout();
};

}  // namespace velkaro
