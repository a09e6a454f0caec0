/*
 * Keeps child pages in the order they were added and tracks which one is current. Adding, removing
 * and selecting all act on that pair, and a change of current page updates the application's shown
 * pages before the event is raised, so handlers run after that update. Layout and back presses go
 * to the current page alone.
 */
#include "platform/ui/MultiPage.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/ui/Application.h"

namespace platform::ui {

MultiPage::MultiPage() = default;

void MultiPage::Add(std::shared_ptr<Page> child) {
  if (!child) throw core::ArgumentMissingError("child");
  AddLogicalChild(child);
  children_.push_back(child);
  // Must follow the push: SetCurrentPage throws for a page not yet in children_.
  if (!current_) SetCurrentPage(child);
}

void MultiPage::Remove(const std::shared_ptr<Page>& child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  children_.erase(found);
  RemoveLogicalChild(child);
  if (current_ == child) {
    // Assigned directly because SetCurrentPage ignores null and could not clear the last page.
    // With A, B, C and B current, removing B makes A current.
    current_ = children_.empty() ? nullptr : children_.front();
    Application::UpdateShownPages();
    currentPageChanged_.Raise(CurrentPageChangedArgs{this});
  }
}

void MultiPage::SetCurrentPage(const std::shared_ptr<Page>& page) {
  if (!page || page == current_) return;
  if (std::find(children_.begin(), children_.end(), page) == children_.end()) {
    throw core::ArgumentError("The page is not a child of this page.");
  }
  current_ = page;
  InvalidateMeasure();
  Application::UpdateShownPages();
  currentPageChanged_.Raise(CurrentPageChangedArgs{this});
}

std::vector<std::shared_ptr<Page>> MultiPage::ShownChildren() const {
  if (!current_) return {};
  return {current_};
}

bool MultiPage::OnBackButtonPressed() { return current_ && current_->SendBackButtonPressed(); }

void MultiPage::LayoutChildren(double width, double height) {
  if (current_) current_->Arrange(ChildArea(width, height));
}

Rect MultiPage::ChildArea(double width, double height) const { return Rect{0, 0, width, height}; }

}  // namespace platform::ui
