#pragma once

#include <atomic>
#include <memory>

#include "platform/core/Connection.h"

namespace velkaro {

// Whether an in-app notification target has come since the watch was made; the one pending then
// does not count. A navigation that waits leaves the screen to such a target, which the menu and
// the dashboard carry out at once. Made and read on the main thread; targets come on any.
class NotificationTargetWatch final {
 public:
  NotificationTargetWatch();

  bool TargetCame() const { return state_->Came; }

 private:
  struct State {
    // The first value an observer of the pending target gets is the one pending when it came.
    std::atomic<bool> Replayed{false};
    std::atomic<bool> Came{false};
  };

  std::shared_ptr<State> state_ = std::make_shared<State>();
  platform::core::Connection targets_;
};

}  // namespace velkaro
