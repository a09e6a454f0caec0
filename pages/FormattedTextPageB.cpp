/*
 * Supplies what the confirmation page needs for assigning a key: its two texts, a centred
 * sentence, the number of pages to take off and a command list over a freshly read view model. The
 * base class calls PlaceSentence from Build and awaits MakeList after taking the pages off.
 */
#include "pages/FormattedTextPageB.h"

#include <utility>

#include "pages/RoleValues.h"
#include "pages/views/LayoutValues.h"
#include "platform/async/ThreadPool.h"
#include "platform/core/Error.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;

namespace {

// The search list, the command list below it and this page go.
constexpr std::size_t PagesToRemoveB = 3;

}  // namespace

std::shared_ptr<FormattedTextPageB> FormattedTextPageB::Create(
    std::shared_ptr<AssignEventKeyViewModel> viewModel, ListFactory makeCommandList) {
  if (!viewModel) throw platform::core::ArgumentMissingError("viewModel");
  if (!makeCommandList) throw platform::core::ArgumentMissingError("makeCommandList");
  std::shared_ptr<FormattedTextPageB> page(
      new FormattedTextPageB(std::move(viewModel), std::move(makeCommandList)));
  // Called after construction, when a shared owner exists and the virtual call to PlaceSentence
  // reaches this class.
  page->Build();
  return page;
}

FormattedTextPageB::FormattedTextPageB(std::shared_ptr<AssignEventKeyViewModel> viewModel,
                                       ListFactory makeCommandList)
    : FormattedTextPageBase(viewModel,
                            {TextResourceSet1::ConfirmSentenceTextB1().value_or(""),
                             TextResourceSet1::ConfirmSentenceTextB2().value_or("")},
                            PagesToRemoveB),
      ViewModel(std::move(viewModel)),
      makeCommandList_(std::move(makeCommandList)) {}

void FormattedTextPageB::PlaceSentence(ui::Label& label) {
  label.SetHorizontalOptions(LayoutValues::Centring);
  label.SetHorizontalTextAlignment(RoleValues::CellRowAlignment);
}

// The list reads the local database, which may take a while.
Task<FormattedTextPageBase::PagePtr> FormattedTextPageB::MakeList() {
  // During this wait the user may be taken elsewhere, so the base looks at the detail again before
  // it pushes the result.
  std::shared_ptr<CommandListViewModel> viewModel = co_await platform::async::RunOnThreadPool(
      [] { return std::make_shared<CommandListViewModel>(); });
  // This reads a member after the wait, so the page must still be alive; ReopenList holds it until
  // the list is made.
  co_return makeCommandList_(std::move(viewModel));
}

}  // namespace velkaro
