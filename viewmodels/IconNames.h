#pragma once

#include <string_view>

namespace velkaro {

// The icons of the view models' tabs and menu entries.
struct IconNames {
  // Of most view models.
  static constexpr std::string_view Default = "icon_list.png";
  // Of the percent column charts, of the distribution charts the tab container shows, and of
  // the flyout menu's entry that opens them.
  static constexpr std::string_view Chart = "icon_chart.png";
  // Of the level charts and the recent period chart.
  static constexpr std::string_view Level = "icon_level.png";
  static constexpr std::string_view Temperature = "icon_temperature.png";
  // Of the period count page, as the ten-tab page gives it.
  static constexpr std::string_view Period = "icon_period.png";
  // Of the settings, as the flyout menu gives them.
  static constexpr std::string_view Settings = "icon_settings.png";
};

}  // namespace velkaro
