#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ios/common/NotificationSound.h"
#include "platform/ios/common/PlatformValue.h"

namespace platform::ios {

// What a notification shows. A copy is the mutable copy an extension rewrites.
struct NotificationContent {
  std::string Title;
  std::string Subtitle;
  std::string Body;
  std::string CategoryIdentifier;
  // Absent leaves the app's badge alone; 0 clears it.
  std::optional<int64_t> Badge;
  std::optional<NotificationSound> Sound;
  PlatformDictionary UserInfo;

  // The content of a push as the push service delivers it: "aps" gives the alert (a text body,
  // or an object with title, subtitle and body), badge, sound ("default" or a file name) and
  // category; the whole push is the user info. Members of the wrong kind are ignored.
  static NotificationContent FromPush(const PlatformDictionary& push);

  // Whether the push asks to pass through the notification service ("mutable-content": 1).
  static bool IsMutable(const PlatformDictionary& push);

  // {"title", "subtitle", "body", "categoryIdentifier", "badge", "sound", "userInfo"}: every
  // member a push sets; badge and sound null when unset, the sound "default" or its file name. As
  // a value, the form keeps a number of the user info kept as its text as it came (see
  // SerializeJson).
  PlatformDictionary ToDeliveredValue() const;
  // The content read back from that form; absent when it is not one.
  static std::optional<NotificationContent> FromDeliveredValue(const PlatformValue& value);
  static std::optional<NotificationContent> FromDeliveredJson(const boost::json::value& json);

  std::string Description() const;
  bool operator==(const NotificationContent&) const = default;
};

// One incoming notification request, with its own identifier.
struct NotificationRequest {
  std::string Identifier;
  NotificationContent Content;

  // A request for the content under a new unique identifier.
  static NotificationRequest WithNewIdentifier(NotificationContent content);
};

}  // namespace platform::ios
