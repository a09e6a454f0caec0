/*
 * Gives a page its toolbar items, its way to a navigation, its dialogs and its life-cycle events.
 * A dialog call builds a PageDialog, hands it to the queue and returns the task that fits its
 * kind, which completes when the dialog is answered. SetShown and RaiseRemoved are private, left
 * to the friend classes that manage the stacks; subclasses react through virtual hooks whose
 * defaults do nothing.
 */
#include "platform/ui/Page.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"

namespace platform::ui {

const BindableProperty Page::TitleProperty = BindableProperty::Create<std::string, Page>("Title");
const BindableProperty Page::IconImageSourceProperty =
    BindableProperty::Create<ImageSource, Page>("IconImageSource");
const BindableProperty Page::PaddingProperty =
    BindableProperty::Create<Thickness, Page>("Padding", Thickness());

Page::Page() { CreateNameScope(); }

Page::~Page() = default;

void Page::AddToolbarItem(std::shared_ptr<ToolbarItem> item) {
  if (!item) throw core::ArgumentMissingError("item");
  AddLogicalChild(item);
  toolbarItems_.push_back(std::move(item));
}

void Page::RemoveToolbarItem(const std::shared_ptr<ToolbarItem>& item) {
  auto found = std::find(toolbarItems_.begin(), toolbarItems_.end(), item);
  // An item that is not on this page is ignored, and its logical parent is left alone.
  if (found == toolbarItems_.end()) return;
  toolbarItems_.erase(found);
  RemoveLogicalChild(item);
}

Navigation& Page::GetNavigation() {
  // Starts at the page itself, so a navigation page answers with its own stack, and among nested
  // ones the nearest wins. With none on the way up, the application's navigation is used.
  for (Element* element = this; element != nullptr; element = element->Parent()) {
    if (auto* navigationPage = dynamic_cast<NavigationPage*>(element)) {
      return navigationPage->StackNavigation();
    }
  }
  Application* application = Application::Current();
  if (application == nullptr) {
    throw core::InvalidOperationError("The page has no navigation outside an application.");
  }
  return application->AppNavigation();
}

async::Task<> Page::DisplayAlert(std::string title, std::string message, std::string cancel) {
  auto dialog = std::make_shared<PageDialog>(PageDialogKind::Alert, std::move(title),
                                             std::move(message), std::nullopt, std::move(cancel),
                                             std::nullopt, std::vector<std::string>{});
  // Once the process's end has begun, Show dismisses the dialog at once, so the task fetched
  // afterwards is already complete. The local pointer keeps the dialog alive until then.
  PageDialogQueue::Instance().Show(dialog);
  return dialog->Dismissed();
}

async::Task<bool> Page::DisplayAlert(std::string title, std::string message, std::string accept,
                                     std::string cancel) {
  auto dialog = std::make_shared<PageDialog>(
      PageDialogKind::Confirmation, std::move(title), std::move(message), std::move(accept),
      std::move(cancel), std::nullopt, std::vector<std::string>{});
  PageDialogQueue::Instance().Show(dialog);
  return dialog->Answer();
}

async::Task<std::optional<std::string>> Page::DisplayActionSheet(
    std::string title, std::string cancel, std::optional<std::string> destruction,
    std::vector<std::string> buttons) {
  auto dialog =
      std::make_shared<PageDialog>(PageDialogKind::ActionSheet, std::move(title), "", std::nullopt,
                                   std::move(cancel), std::move(destruction), std::move(buttons));
  PageDialogQueue::Instance().Show(dialog);
  return dialog->Choice();
}

std::vector<std::shared_ptr<Page>> Page::ShownChildren() const { return {}; }

std::vector<std::shared_ptr<Page>> Page::ChildPages() const { return {}; }

void Page::OnAppearing() {}

void Page::OnDisappearing() {}

bool Page::OnBackButtonPressed() { return false; }

void Page::OnPropertyChanged(const BindableProperty& property) {
  VisualElement::OnPropertyChanged(property);
  // Properties are told apart by address, not by name, so this matches the one static object that
  // SetPadding passes.
  if (&property == &PaddingProperty) InvalidateMeasure();
}

void Page::SetShown(bool shown) {
  // Set first, so the hook and the event handlers find IsShown() already changed; the hook runs
  // before the handlers. A repeated call would raise the same event again, so callers must call on
  // a change alone to keep the events in pairs.
  shown_ = shown;
  if (shown) {
    OnAppearing();
    appearing_.Raise(PageEventArgs{this});
  } else {
    OnDisappearing();
    disappearing_.Raise(PageEventArgs{this});
  }
}

// Leaves shown_ untouched: Navigation calls this after the shown pages have been updated.
void Page::RaiseRemoved() { removed_.Raise(PageEventArgs{this}); }

}  // namespace platform::ui
