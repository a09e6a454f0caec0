#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ios/app/LocalNotification.h"
#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// Why and how the system launched the app. Under the local-notification key the system puts the
// local notification that launched it; other code may put anything there, so readers check.
class LaunchOptions {
 public:
  static constexpr std::string_view LocalNotificationKey = "LaunchOptionsLocalNotificationKey";

  using Value = std::variant<PlatformValue, LocalNotification>;

  void Set(std::string key, Value value);
  const Value* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  bool Empty() const { return entries_.empty(); }

  // The local notification under the key, or null when the key is missing or holds another kind.
  const LocalNotification* LocalNotificationAt(std::string_view key) const;

 private:
  std::vector<std::pair<std::string, Value>> entries_;
};

}  // namespace platform::ios
