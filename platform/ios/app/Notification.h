#pragma once

#include <string>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/ios/common/NotificationContent.h"

namespace platform::ios {

// A notification the system delivered: when, and the request it came from.
struct Notification {
  core::DateTime Date;
  NotificationRequest Request;
};

// What the user did with a notification: one of its category's actions, the default tap or the
// dismissal.
struct NotificationResponse {
  static constexpr std::string_view DefaultActionIdentifier = "NotificationDefaultActionIdentifier";
  static constexpr std::string_view DismissActionIdentifier = "NotificationDismissActionIdentifier";

  std::string ActionIdentifier;
  ios::Notification Notification;
};

// Presentation of a notification while the app is in front: badge 1, sound 2, alert 4.
struct PresentationOptions {
  static constexpr int Badge = 1;
  static constexpr int Sound = 2;
  static constexpr int Alert = 4;
};

}  // namespace platform::ios
