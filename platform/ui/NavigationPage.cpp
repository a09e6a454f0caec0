/*
 * Holds a page stack that is never empty: the constructor pushes the root and Navigation refuses
 * to take it off, so CurrentPage() reads the top without a check. Navigation changes the stack
 * through the private helpers, which keep it in step with the logical children and invalidate the
 * measure. Title, toolbar items and layout are worked out from the top page on request.
 */
#include "platform/ui/NavigationPage.h"

#include <algorithm>

#include "platform/core/Error.h"
#include "platform/ui/MultiPage.h"

namespace platform::ui {

namespace {

void AppendItems(const Page& page, std::vector<std::shared_ptr<ToolbarItem>>& items) {
  items.insert(items.end(), page.ToolbarItems().begin(), page.ToolbarItems().end());
  if (const auto* container = dynamic_cast<const MultiPage*>(&page)) {
    if (const auto current = container->CurrentPage()) AppendItems(*current, items);
  }
}

}  // namespace

NavigationPage::NavigationPage(std::shared_ptr<Page> root) : navigation_(this) {
  if (!root) throw core::ArgumentMissingError("root");
  PushPage(std::move(root));
}

NavigationPage::~NavigationPage() = default;

std::string NavigationPage::BarTitle() const { return CurrentPage()->Title(); }

std::vector<std::shared_ptr<ToolbarItem>> NavigationPage::BarToolbarItems() const {
  std::vector<std::shared_ptr<ToolbarItem>> items;
  AppendItems(*CurrentPage(), items);
  // Stable, so items equal in order and priority stay as gathered: a page's own before its current
  // child's.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    if (a->Order() != b->Order()) return a->Order() < b->Order();
    return a->Priority() < b->Priority();
  });
  return items;
}

bool NavigationPage::OnBackButtonPressed() {
  // The top page gets the first chance, so of nested navigation pages the inner one pops first.
  // False at the root leaves the request to the caller.
  if (CurrentPage()->SendBackButtonPressed()) return true;
  if (stack_.size() < 2) return false;
  navigation_.Pop();
  return true;
}

std::vector<std::shared_ptr<Page>> NavigationPage::ShownChildren() const { return {stack_.back()}; }

std::vector<std::shared_ptr<Page>> NavigationPage::ChildPages() const { return stack_; }

void NavigationPage::LayoutChildren(double width, double height) {
  // A height of 600 leaves 556 below the bar; a height of 30 gives 0 rather than -14.
  CurrentPage()->Arrange(Rect{0, kBarHeight, width, std::max(0.0, height - kBarHeight)});
}

void NavigationPage::PushPage(std::shared_ptr<Page> page) {
  // Comes first because the next line moves the pointer away.
  AddLogicalChild(page);
  stack_.push_back(std::move(page));
  InvalidateMeasure();
}

std::shared_ptr<Page> NavigationPage::PopPage() {
  std::shared_ptr<Page> page = stack_.back();
  stack_.pop_back();
  RemoveLogicalChild(page);
  InvalidateMeasure();
  return page;
}

void NavigationPage::RemoveAt(std::size_t index) {
  std::shared_ptr<Page> page = stack_[index];
  stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(index));
  RemoveLogicalChild(page);
  InvalidateMeasure();
}

}  // namespace platform::ui
