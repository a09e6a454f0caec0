/*
 * Shows a filter bar, an empty-result note and a list, all fed by one view model. Typing writes
 * the bar's text to SearchText, and the bound Entries and IsEmpty decide what the list and the
 * note show. A tap passes through the opening gate to OpenEntry, which builds the search page from
 * the tapped entry and pushes it on the root page's detail navigation.
 */
#include "pages/SimpleListPage.h"

#include <exception>
#include <string>
#include <utility>

#include "pages/CurrentRootPage.h"
#include "pages/PageErrors.h"
#include "pages/RoleValues.h"
#include "pages/TemplatedGridListPageB.h"
#include "pages/views/LayoutValues.h"
#include "platform/ui/Binding.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NamedObjects.h"
#include "platform/ui/Navigation.h"
#include "platform/ui/StackLayout.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "util/CreateTimedPage.h"
#include "viewmodels/HelperPropertyViewModelB.h"

namespace velkaro {

namespace ui = platform::ui;
using platform::async::Task;
using EntryPtr = CommandListViewModel::EntryPtr;

namespace {

std::shared_ptr<ui::Cell> SimpleEntryCell() {
  auto label = std::make_shared<ui::Label>();
  label->SetHorizontalTextAlignment(RoleValues::CellRowAlignment);
  label->SetVerticalTextAlignment(RoleValues::CellRowAlignment);
  label->SetBinding(ui::Label::TextProperty, ui::Binding{"OrderNumber"});
  auto cell = std::make_shared<ui::ViewCell>();
  cell->SetView(label);
  return cell;
}

}  // namespace

SimpleListPage::SimpleListPage(std::shared_ptr<CommandListViewModel> viewModel)
    : ViewModel(std::move(viewModel)) {
  SetBindingContext(ViewModel);
}

std::shared_ptr<SimpleListPage> SimpleListPage::Create(
    std::shared_ptr<CommandListViewModel> viewModel) {
  // The shared owner has to exist before Connect runs, because shared_from_this fails inside the
  // constructor.
  std::shared_ptr<SimpleListPage> page(new SimpleListPage(std::move(viewModel)));
  page->BuildLayout();
  page->Connect();
  page->ViewModel->SearchText.Set(std::string());
  return page;
}

void SimpleListPage::RaiseNotified() {
  if (notified_.HasHandlers()) notified_.Raise(ui::PageEventArgs{this});
}

void SimpleListPage::BuildLayout() {
  // The entry list and its entry type are registered before the bindings below name their members
  // by string.
  ui::RegisterCollectionType<CommandListViewModel::EntryList>();
  ui::RegisterNamedType<CommandListEntry>();
  SetBinding(TitleProperty, ui::Binding{"Title"});
  SetBinding(IconImageSourceProperty, ui::Binding{"Icon"});

  CommandFilterBar->SetPlaceholder(TextResourceSet3::CommandFilterPlaceholderText().value_or(""));
  CommandFilterBar->SetHeightRequest(FilterHeight);

  auto note = std::make_shared<ui::Label>();
  note->SetText(TextResourceSet1::NoResultsText().value_or(""));
  note->SetFontSize(RoleValues::CellListNoteSize);
  note->SetFontAttributes(RoleValues::FormTitleAttributes);
  note->SetHorizontalOptions(LayoutValues::Centring);
  // Only the note's visibility follows IsEmpty; the list keeps its place in the stack either way.
  note->SetBinding(ui::VisualElement::IsVisibleProperty, ui::Binding{"IsEmpty"});

  CommandList->SetItemTemplate(ui::DataTemplate(SimpleEntryCell));
  // Each row is a single label, so the rows can share one height.
  CommandList->SetHasUnevenRows(false);
  CommandList->SetBinding(ui::ListView::ItemsSourceProperty, ui::Binding{"Entries"});
  CommandList->SetBinding(ui::ListView::IsRefreshingProperty, ui::Binding{"IsRefreshing"});

  auto stack = std::make_shared<ui::StackLayout>();
  stack->SetSpacing(Spacing);
  stack->Add(CommandFilterBar);
  stack->Add(note);
  stack->Add(CommandList);
  SetContent(stack);
}

// The search button is left alone: every keystroke filters already.
void SimpleListPage::Connect() {
  const std::weak_ptr<SimpleListPage> weak =
      std::static_pointer_cast<SimpleListPage>(shared_from_this());
  entryTapped_ = CommandList->ItemTapped().Subscribe([weak](const ui::ItemTappedArgs& args) {
    const auto page = weak.lock();
    if (!page) return;
    // OpenEntry takes both arguments by value, so its coroutine frame still has them after this
    // handler returns and its references end.
    page->opening_.OpenDetached([&] { return OpenEntry(weak, args.Item); },
                                "SimpleListPage.OnCommandEntryTapped");
  });
  textChanged_ = CommandFilterBar->TextChanged().Subscribe([weak](const ui::TextChangedArgs&) {
    if (const auto page = weak.lock())
      page->ViewModel->SearchText.Set(page->CommandFilterBar->Text());
  });
}

void SimpleListPage::OnAppearing() {
  ContentPage::OnAppearing();
  CommandFilterBar->Focus();
  ViewModel->UpdateTitle();
}

// The title drops its count while the key search is shown; coming back counts again.
Task<> SimpleListPage::OpenEntry(std::weak_ptr<SimpleListPage> weak, platform::core::Value item) {
  // The failure is carried out of the catch block because C++ allows no co_await inside a handler.
  std::exception_ptr failure;
  try {
    const auto root = CurrentRootPage();
    std::shared_ptr<TemplatedGridListPageB> search;
    // The page is locked for this block only, so waiting for the push does not keep it alive. If
    // the page or the root is gone, or the item is no entry, search stays null and nothing is
    // pushed.
    if (const auto page = weak.lock(); page && root && item.Is<EntryPtr>()) {
      const EntryPtr entry = item.As<EntryPtr>();
      page->ViewModel->Title.Set(TextResourceSet3::EntryListCaption().value_or(""));
      search = CreateTimedPage<HelperPropertyViewModelB, TemplatedGridListPageB>(
          [&entry] {
            // Both numbers are set before the view model is handed over, so the search page is
            // created on one that already has its selection.
            auto viewModel = std::make_shared<HelperPropertyViewModelB>();
            viewModel->SelectedValue.Set(entry->OrderNumber);
            viewModel->SelectedNumber = entry->Number;
            return viewModel;
          },
          &TemplatedGridListPageB::Create);
    }
    if (search) {
      // Closes the flyout first, so that the menu does not cover the page being pushed.
      root->SetIsPresented(false);
      co_await root->DetailNavigation().StackNavigation().Push(std::move(search), true);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // Locked afresh, since the page may have gone during the push; the report then gets a null
    // page.
    co_await PageErrors::Report(failure, "SimpleListPage.OnCommandEntryTapped", weak.lock());
  }
}

}  // namespace velkaro
