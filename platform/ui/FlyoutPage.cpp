/*
 * Holds a menu page and a detail page as logical children and lays the menu over the detail's left
 * side. Both setters go through Replace, which swaps the page, updates the tree and the shown
 * pages, and then notifies the old page. The menu button and the back button open and close the
 * menu through IsPresented.
 */
#include "platform/ui/FlyoutPage.h"

#include <algorithm>
#include <vector>

#include "platform/core/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationPage.h"

namespace platform::ui {

const BindableProperty FlyoutPage::IsPresentedProperty =
    BindableProperty::Create<bool, FlyoutPage>("IsPresented", false);
const BindableProperty FlyoutPage::IsGestureEnabledProperty =
    BindableProperty::Create<bool, FlyoutPage>("IsGestureEnabled", true);
const BindableProperty FlyoutPage::ShowsToolbarButtonProperty =
    BindableProperty::Create<bool, FlyoutPage>("ShowsToolbarButton", true);

void FlyoutPage::SetFlyout(std::shared_ptr<Page> flyout) {
  // Null passes, which removes the flyout; the title is checked only at this moment.
  if (flyout && flyout->Title().empty()) {
    throw core::ArgumentError("The flyout page must have a title.");
  }
  Replace(flyout_, std::move(flyout));
}

void FlyoutPage::SetDetail(std::shared_ptr<Page> detail) { Replace(detail_, std::move(detail)); }

void FlyoutPage::Replace(std::shared_ptr<Page>& slot, std::shared_ptr<Page> page) {
  if (slot == page) return;
  // The slot changes before the tree does, so code run by the child calls already sees the new
  // page.
  std::shared_ptr<Page> old = std::exchange(slot, std::move(page));
  if (old) RemoveLogicalChild(old);
  if (slot) AddLogicalChild(slot);
  InvalidateMeasure();
  Application::UpdateShownPages();
  // Raised last, so handlers find the new page in place and the shown pages updated; the local
  // reference keeps the old page alive until then.
  if (old) old->Removed().Raise(PageEventArgs{old.get()});
}

std::vector<std::shared_ptr<Page>> FlyoutPage::ShownChildren() const {
  std::vector<std::shared_ptr<Page>> shown;
  if (flyout_) shown.push_back(flyout_);
  if (detail_) shown.push_back(detail_);
  return shown;
}

bool FlyoutPage::HasMenuButton() const {
  const auto* navigation = dynamic_cast<const NavigationPage*>(detail_.get());
  return flyout_ && ShowsToolbarButton() && navigation != nullptr && !navigation->HasBackButton();
}

bool FlyoutPage::PressMenuButton() {
  if (!HasMenuButton()) return false;
  SetIsPresented(true);
  return true;
}

bool FlyoutPage::OnBackButtonPressed() {
  if (IsPresented()) {
    SetIsPresented(false);
    return true;
  }
  // Without a detail the press is reported as not handled.
  return detail_ && detail_->SendBackButtonPressed();
}

void FlyoutPage::LayoutChildren(double width, double height) {
  if (detail_) detail_->Arrange(Rect{0, 0, width, height});
  // The menu takes at most 320: a width of 300 gives 300, a width of 1000 gives 320. The detail
  // keeps the full width beneath it.
  if (flyout_) flyout_->Arrange(Rect{0, 0, std::min(width, kFlyoutWidth), height});
}

}  // namespace platform::ui
