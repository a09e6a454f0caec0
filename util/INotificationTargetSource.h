#pragma once

#include <optional>
#include <string>

#include "platform/rx/BehaviorSubject.h"

namespace velkaro {

// Where the in-app target of a chosen notification action waits for the page that handles it:
// the latest target reaches every new subscriber at once. A page publishes none, which clears
// the target, only once its action for it has started; a none asks nothing of anyone.
// Implemented by the application object.
class INotificationTargetSource {
 public:
  virtual ~INotificationTargetSource() = default;

  virtual const platform::rx::BehaviorSubject<std::optional<std::string>>&
  PendingNotificationAction() const = 0;
};

}  // namespace velkaro
