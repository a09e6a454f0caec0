/*
 * Joins each confirmation page to the list that follows it, by passing a function that makes the
 * list, so that the confirmation pages need not name the list pages themselves.
 */
#include "pages/ConfirmationPages.h"

#include <utility>

#include "pages/SimpleListPage.h"
#include "pages/TemplatedGridListPage.h"

namespace velkaro {

std::shared_ptr<FormattedTextPage> ConfirmationPages::Removal(
    std::shared_ptr<RemoveEventKeyViewModel> viewModel) {
  return FormattedTextPage::Create(std::move(viewModel), [] {
    return std::static_pointer_cast<platform::ui::Page>(TemplatedGridListPage::CreateTimed());
  });
}

std::shared_ptr<FormattedTextPageB> ConfirmationPages::Assignment(
    std::shared_ptr<AssignEventKeyViewModel> viewModel) {
  // The command list's view model comes from the confirmation page when it calls this function,
  // unlike in Removal, where the list takes nothing.
  return FormattedTextPageB::Create(std::move(viewModel),
                                    [](std::shared_ptr<CommandListViewModel> commands) {
                                      return std::static_pointer_cast<platform::ui::Page>(
                                          SimpleListPage::Create(std::move(commands)));
                                    });
}

}  // namespace velkaro
