#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ContentPage.h"
#include "platform/ui/ToolbarItem.h"

namespace velkaro {

// What the chart pages share: one layout over a chart view model, and the refresh item that the
// chart pages and the two-tab page show.
class EntityChartLayout {
 public:
  EntityChartLayout() = delete;

  // The page's title and icon from the view model's, and the plot of its chart filling the page.
  static void Build(platform::ui::ContentPage& page);
  // The item with the shared refresh text and icon, in the default place.
  static std::shared_ptr<platform::ui::ToolbarItem> RefreshItem(std::function<void()> refresh,
                                                                int priority);
};

}  // namespace velkaro
