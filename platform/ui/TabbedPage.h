#pragma once

#include <string>
#include <vector>

#include "platform/ui/ImageSource.h"
#include "platform/ui/MultiPage.h"

namespace platform::ui {

// Child pages behind a tab bar that shows each child's title and icon as they are now.
// Settings of other platforms (swipe paging, off-screen page limit) are kept without effect.
class TabbedPage : public MultiPage {
 public:
  static constexpr double kTabBarHeight = 49;

  static const BindableProperty IsSwipePagingEnabledProperty;
  static const BindableProperty OffscreenPageLimitProperty;

  struct Tab {
    std::string Title;
    ImageSource Icon;
    bool IsCurrent;
  };

  std::vector<Tab> Tabs() const;

  bool IsSwipePagingEnabled() const { return GetValue<bool>(IsSwipePagingEnabledProperty); }
  void SetIsSwipePagingEnabled(bool value) { SetValue(IsSwipePagingEnabledProperty, value); }
  int OffscreenPageLimit() const { return GetValue<int>(OffscreenPageLimitProperty); }
  void SetOffscreenPageLimit(int value) { SetValue(OffscreenPageLimitProperty, value); }

 protected:
  Rect ChildArea(double width, double height) const override;
};

}  // namespace platform::ui
