#pragma once

#include <string_view>

namespace velkaro {

// The image files of the pages and views (the image loader's folder).
struct ImageNames {
  // The info page's picture.
  static constexpr std::string_view InfoLogo = "info_logo.png";
  // The ten-tab page's previous item; the keypad's delete key shows it too.
  static constexpr std::string_view Previous = "icon_previous.png";
  // The keypad's hide key.
  static constexpr std::string_view HideKeypad = "icon_keypad_hide.png";

  // The app's logo, on the feature flag page and the sign-in page.
  static constexpr std::string_view AppLogo = "app_logo.png";

  // The status tile: the icons of the first status's kinds 1 to 3, of the second status's
  // coloured kinds, the icon of any other status, and the flag.
  static constexpr std::string_view FirstStatusIcons[] = {
      "status_first_1.png", "status_first_2.png", "status_first_3.png"};
  static constexpr std::string_view SecondStatusWatch = "status_second_watch.png";
  static constexpr std::string_view SecondStatusRaised = "status_second_raised.png";
  static constexpr std::string_view SecondStatusAlarm = "status_second_alarm.png";
  static constexpr std::string_view SecondStatusCritical = "status_second_critical.png";
  static constexpr std::string_view StatusDefault = "status_default.png";
  static constexpr std::string_view StatusFlag = "status_flag.png";

  // Large form page: the main row's settings button, and the channel buttons by the channel's
  // mark (on or off).
  static constexpr std::string_view FormSettings = "form_settings.png";
  static constexpr std::string_view ChannelOn = "channel_on.png";
  static constexpr std::string_view ChannelOff = "channel_off.png";

  // Chart and tab pages: the refresh item of the chart pages and the two-tab page, and the
  // ten-tab page's next item.
  static constexpr std::string_view Refresh = "icon_refresh.png";
  static constexpr std::string_view Next = "icon_next.png";

  // Cell list page: its sign-out item, as the flyout menu's last entry shows it.
  static constexpr std::string_view SignOut = "icon_sign_out.png";

  // Chart tab container: the period item's icons for three and six months (its refresh item is
  // the chart pages' Refresh).
  static constexpr std::string_view PeriodThree = "icon_period_3.png";
  static constexpr std::string_view PeriodSix = "icon_period_6.png";

  // Dashboard: its toolbar items and the options sheet's entries; the synchronise entry shows
  // the chart pages' refresh image.
  static constexpr std::string_view Options = "icon_options.png";
  static constexpr std::string_view SortOrder = "icon_sort.png";
  static constexpr std::string_view Search = "icon_search.png";
  static constexpr std::string_view Subjects = "icon_subjects.png";
  static constexpr std::string_view Categories = "icon_categories.png";

  // Flyout menu: its page icon, the record list's entry, and the workspace change.
  static constexpr std::string_view Menu = "icon_menu.png";
  static constexpr std::string_view MenuList = "icon_menu_list.png";
  static constexpr std::string_view Workspace = "icon_workspace.png";

  // Launcher list: the flyout menu's entry for it, its rows' event kinds (entity, health, system,
  // note) and event statuses.
  static constexpr std::string_view MenuLauncher = "icon_launcher.png";
  static constexpr std::string_view EventKindEntity = "event_kind_entity.png";
  static constexpr std::string_view EventKindHealth = "event_kind_health.png";
  static constexpr std::string_view EventKindSystem = "event_kind_system.png";
  static constexpr std::string_view EventKindNote = "event_kind_note.png";
  static constexpr std::string_view EventStatusAlert = "event_status_alert.png";
  static constexpr std::string_view EventStatusStale = "event_status_stale.png";
  static constexpr std::string_view EventStatusMissing = "event_status_missing.png";
  static constexpr std::string_view EventStatusCurrent = "event_status_current.png";

  // Flyout menu: the group entry of the command list and the search.
  static constexpr std::string_view MenuCommands = "icon_menu_commands.png";
};

}  // namespace velkaro
