#pragma once

#include <memory>

#include "platform/ui/Page.h"

namespace platform::ui {

// A menu page (the flyout) beside a detail page. Both count as shown whenever the flyout page
// is, presented or not, so the menu keeps following what it subscribed to while the detail is
// on screen; IsPresented only says whether the menu is open.
class FlyoutPage : public Page {
 public:
  static constexpr double kFlyoutWidth = 320;

  static const BindableProperty IsPresentedProperty;
  static const BindableProperty IsGestureEnabledProperty;
  static const BindableProperty ShowsToolbarButtonProperty;

  const std::shared_ptr<Page>& Flyout() const { return flyout_; }
  // Replaces the flyout; throws ArgumentError for a page without a title.
  void SetFlyout(std::shared_ptr<Page> flyout);
  const std::shared_ptr<Page>& Detail() const { return detail_; }
  void SetDetail(std::shared_ptr<Page> detail);

  bool IsPresented() const { return GetValue<bool>(IsPresentedProperty); }
  void SetIsPresented(bool value) { SetValue(IsPresentedProperty, value); }
  bool IsGestureEnabled() const { return GetValue<bool>(IsGestureEnabledProperty); }
  void SetIsGestureEnabled(bool value) { SetValue(IsGestureEnabledProperty, value); }
  bool ShowsToolbarButton() const { return GetValue<bool>(ShowsToolbarButtonProperty); }
  void SetShowsToolbarButton(bool value) { SetValue(ShowsToolbarButtonProperty, value); }

  // Whether the detail's navigation bar shows the menu button: there is a menu, the toolbar
  // button is on and the detail is a navigation page at its root page.
  bool HasMenuButton() const;
  // The menu button opens the menu; false when the bar shows none.
  bool PressMenuButton();

  std::vector<std::shared_ptr<Page>> ShownChildren() const override;
  std::vector<std::shared_ptr<Page>> ChildPages() const override { return ShownChildren(); }

 protected:
  // An open menu closes; otherwise the detail answers.
  bool OnBackButtonPressed() override;
  void LayoutChildren(double width, double height) override;

 private:
  void Replace(std::shared_ptr<Page>& slot, std::shared_ptr<Page> page);

  std::shared_ptr<Page> flyout_;
  std::shared_ptr<Page> detail_;
};

}  // namespace platform::ui
