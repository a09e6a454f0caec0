#pragma once

#include <functional>

#include "platform/ios/common/NotificationContent.h"

namespace platform::ios {

// The base of a notification service extension. The host calls DidReceiveNotificationRequest once,
// on a worker thread, and ServiceExtensionTimeWillExpire, from another thread, when the time
// budget runs out, at any moment. Calling the content handler delivers the content and ends the
// request; only the first call counts.
class NotificationServiceExtension {
 public:
  using ContentHandler = std::function<void(const NotificationContent&)>;

  virtual ~NotificationServiceExtension() = default;

  // Delivers the content unchanged.
  virtual void DidReceiveNotificationRequest(const NotificationRequest& request,
                                             ContentHandler contentHandler);
  // Does nothing.
  virtual void ServiceExtensionTimeWillExpire();
};

}  // namespace platform::ios
