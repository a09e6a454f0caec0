#pragma once

#include <string>
#include <vector>

namespace platform::ios {

// A button a notification of some category shows.
struct NotificationAction {
  // Brings the app to the foreground when chosen.
  static constexpr int OptionForeground = 4;

  std::string Identifier;
  std::string Title;
  int Options = 0;
  bool operator==(const NotificationAction&) const = default;
};

// The actions that notifications of one category identifier show, in order.
struct NotificationCategory {
  // Dismissing the notification is reported to the centre's delegate.
  static constexpr int OptionCustomDismissAction = 1;

  std::string Identifier;
  std::vector<NotificationAction> Actions;
  std::vector<std::string> IntentIdentifiers;
  int Options = 0;
  bool operator==(const NotificationCategory&) const = default;
};

}  // namespace platform::ios
