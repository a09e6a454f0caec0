#pragma once

#include <optional>
#include <string>

#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// A notification the app scheduled itself.
struct LocalNotification {
  std::string AlertBody;
  std::optional<PlatformDictionary> UserInfo;
  bool operator==(const LocalNotification&) const = default;
};

}  // namespace platform::ios
