#pragma once

#include <string>
#include <vector>

#include "platform/ios/app/NotificationCategory.h"

namespace velkaro {

// The notification categories that the notification service's rewritten pushes name: one for
// every non-empty combination of alert groups, as a mask (bit 0 heat, bit 1 health, bit 2
// system).
class NotificationCategories {
 public:
  // The seven categories for masks 1 to 7, each with its groups' foreground actions in bit order
  // and the custom dismiss option; the action titles come from the app bundle's strings as they
  // read now.
  static std::vector<platform::ios::NotificationCategory> Build();
  // "heat-", "health-" and "system-" for each group of the mask, then "category".
  static std::string Identifier(int mask);
};

}  // namespace velkaro
