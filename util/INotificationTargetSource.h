#pragma once

#include <optional>
#include <string>

#include "platform/rx/BehaviorSubject.h"
#include "platform/ui/Application.h"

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

// The running application's target source; null when no application object implements it.
inline INotificationTargetSource* CurrentNotificationTargetSource() {
  return dynamic_cast<INotificationTargetSource*>(platform::ui::Application::Current());
}

}  // namespace velkaro
