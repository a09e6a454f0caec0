/*
 * Supplies the default behaviour: the content goes to the handler before the request call returns,
 * so expiry has nothing to finish.
 */
#include "platform/ios/common/NotificationServiceExtension.h"

namespace platform::ios {

void NotificationServiceExtension::DidReceiveNotificationRequest(const NotificationRequest& request,
                                                                 ContentHandler contentHandler) {
  contentHandler(request.Content);
}

void NotificationServiceExtension::ServiceExtensionTimeWillExpire() {}

}  // namespace platform::ios
