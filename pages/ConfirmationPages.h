#pragma once

#include <memory>

#include "platform/ui/Page.h"
#include "viewmodels/AssignEventKeyViewModel.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro {

// The one place where the two searches get the page that confirms a chosen result: the removal
// of an entity's event key, and the assignment of a key to the entry of the command list. None
// while the app has no such page; the searches then open nothing.
class ConfirmationPages {
 public:
  ConfirmationPages() = delete;

  static std::shared_ptr<platform::ui::Page> Removal(
      std::shared_ptr<RemoveEventKeyViewModel> viewModel);
  static std::shared_ptr<platform::ui::Page> Assignment(
      std::shared_ptr<AssignEventKeyViewModel> viewModel);
};

}  // namespace velkaro
