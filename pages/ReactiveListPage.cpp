#include "pages/ReactiveListPage.h"

#include <string>
#include <utility>

#include "platform/ui/Grid.h"
#include "resources/TextResourceSet1.h"

namespace velkaro {

namespace ui = platform::ui;

ReactiveListPage::ReactiveListPage(std::shared_ptr<PageLauncherViewModel> viewModel)
    : ReactiveListPageBase(std::move(viewModel)) {}

std::shared_ptr<ReactiveListPage> ReactiveListPage::Create(
    std::shared_ptr<PageLauncherViewModel> viewModel) {
  std::shared_ptr<ReactiveListPage> page(new ReactiveListPage(std::move(viewModel)));
  page->BuildLayout();
  page->Wire(false);
  const std::weak_ptr<ReactiveListPage> weak = page;
  page->textChanged_ = page->FilterBar->TextChanged().Subscribe([weak](const ui::TextChangedArgs&) {
    if (const auto self = weak.lock()) self->PassSearchText();
  });
  page->searchPressed_ =
      page->FilterBar->SearchButtonPressed().Subscribe([weak](const ui::SearchButtonPressedArgs&) {
        if (const auto self = weak.lock()) self->PassSearchText();
      });
  // The keypad opens with the page: searching is why the user came.
  page->FilterBar->Focus();
  return page;
}

// A grid rather than a stack, so that the list scrolls within the window instead of growing to
// all its rows.
void ReactiveListPage::BuildLayout() {
  const std::string title = TextResourceSet1::SearchText().value_or("");
  SetTitle(title);
  BuildList();
  FilterBar->SetPlaceholder(title);
  FilterBar->SetHeightRequest(FilterHeight);
  auto content = std::make_shared<ui::Grid>();
  content->SetRowDefinitions({ui::GridLength::Auto(), ui::GridLength::Star()});
  content->Add(FilterBar, 0, 0);
  content->Add(ItemsList, 0, 1);
  SetContent(content);
  FilterBar->RegisterName(FilterName);
}

void ReactiveListPage::PassSearchText() { ViewModel->SearchText.Set(FilterBar->Text()); }

}  // namespace velkaro
