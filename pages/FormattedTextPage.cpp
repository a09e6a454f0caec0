/*
 * Supplies what the confirmation page needs for removing a key: its two texts, the sentence's
 * margin, the number of pages to take off and the list to show next. The base class drives the
 * rest, calling PlaceSentence while Build lays the page out and MakeList once the pages are gone.
 */
#include "pages/FormattedTextPage.h"

#include <utility>

#include "platform/core/Error.h"
#include "platform/ui/Thickness.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;

namespace {

// The search list and this page go.
constexpr std::size_t PagesToRemove = 2;
const ui::Thickness SentenceMargin(0, 20, 0, 0);

}  // namespace

std::shared_ptr<FormattedTextPage> FormattedTextPage::Create(
    std::shared_ptr<RemoveEventKeyViewModel> viewModel, ListFactory makeSearchList) {
  if (!viewModel) throw platform::core::ArgumentMissingError("viewModel");
  if (!makeSearchList) throw platform::core::ArgumentMissingError("makeSearchList");
  std::shared_ptr<FormattedTextPage> page(
      new FormattedTextPage(std::move(viewModel), std::move(makeSearchList)));
  // Build needs the shared owner made above, as it calls shared_from_this.
  page->Build();
  return page;
}

// The base is initialised first and gets a copy of the pointer, so the later move still finds it
// full.
FormattedTextPage::FormattedTextPage(std::shared_ptr<RemoveEventKeyViewModel> viewModel,
                                     ListFactory makeSearchList)
    : FormattedTextPageBase(viewModel,
                            {TextResourceSet1::ConfirmSentenceText1().value_or(""),
                             TextResourceSet1::ConfirmSentenceText2().value_or("")},
                            PagesToRemove),
      ViewModel(std::move(viewModel)),
      makeSearchList_(std::move(makeSearchList)) {}

void FormattedTextPage::RaiseNotified() { notified_.Raise(NotifiedArgs{this}); }

void FormattedTextPage::PlaceSentence(ui::Label& label) { label.SetMargin(SentenceMargin); }

Task<FormattedTextPageBase::PagePtr> FormattedTextPage::MakeList() {
  return Task<PagePtr>::FromResult(makeSearchList_());
}

}  // namespace velkaro
