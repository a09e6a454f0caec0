/*
 * Lists the tabs from the child pages and keeps the bar's height free below the current page's
 * area.
 */
#include "platform/ui/TabbedPage.h"

#include <algorithm>

namespace platform::ui {

const BindableProperty TabbedPage::IsSwipePagingEnabledProperty =
    BindableProperty::Create<bool, TabbedPage>("IsSwipePagingEnabled", true);
const BindableProperty TabbedPage::OffscreenPageLimitProperty =
    BindableProperty::Create<int, TabbedPage>("OffscreenPageLimit", 1);

// Built anew on each call, so a list taken earlier does not follow later changes of title, icon or
// current page.
std::vector<TabbedPage::Tab> TabbedPage::Tabs() const {
  std::vector<Tab> tabs;
  for (const auto& child : Children()) {
    tabs.push_back(Tab{child->Title(), child->IconImageSource(), child == CurrentPage()});
  }
  return tabs;
}

Rect TabbedPage::ChildArea(double width, double height) const {
  // A height of 600 leaves 551 above the bar; one below 49 leaves 0, not a negative height.
  return Rect{0, 0, width, std::max(0.0, height - kTabBarHeight)};
}

}  // namespace platform::ui
