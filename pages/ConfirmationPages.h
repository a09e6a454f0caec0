#pragma once

#include <memory>

#include "pages/FormattedTextPage.h"
#include "pages/FormattedTextPageB.h"
#include "viewmodels/AssignEventKeyViewModel.h"
#include "viewmodels/RemoveEventKeyViewModel.h"

namespace velkaro {

// The confirmation pages that the two searches open for a chosen result, each with the fresh
// list its flow returns to: the removal of an entity's event key goes back to a new entity
// search, the assignment of a key to a new command list.
class ConfirmationPages {
 public:
  ConfirmationPages() = delete;

  static std::shared_ptr<FormattedTextPage> Removal(
      std::shared_ptr<RemoveEventKeyViewModel> viewModel);
  static std::shared_ptr<FormattedTextPageB> Assignment(
      std::shared_ptr<AssignEventKeyViewModel> viewModel);
};

}  // namespace velkaro
