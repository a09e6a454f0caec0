#pragma once

#include <functional>

#include "platform/ios/app/Notification.h"

namespace platform::ios {

class NotificationCenter;

// The app's answers to the notification centre; called on the main thread.
class INotificationCenterDelegate {
 public:
  virtual ~INotificationCenterDelegate() = default;
  // A notification arrived while the app is in front; the completion takes the presentation
  // options.
  virtual void WillPresentNotification(NotificationCenter& center, const Notification& notification,
                                       std::function<void(int options)> completion) = 0;
  virtual void DidReceiveNotificationResponse(NotificationCenter& center,
                                              const NotificationResponse& response,
                                              std::function<void()> completion) = 0;
};

}  // namespace platform::ios
