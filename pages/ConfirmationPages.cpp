#include "pages/ConfirmationPages.h"

namespace velkaro {

std::shared_ptr<platform::ui::Page> ConfirmationPages::Removal(
    std::shared_ptr<RemoveEventKeyViewModel>) {
  return nullptr;
}

std::shared_ptr<platform::ui::Page> ConfirmationPages::Assignment(
    std::shared_ptr<AssignEventKeyViewModel>) {
  return nullptr;
}

}  // namespace velkaro
