#pragma once

#include <atomic>

#include "platform/core/Event.h"

namespace platform::ios {

struct ConnectivityChangedArgs {
  bool IsConnected = false;
};

// Whether the device has a network connection. The simulated device switches it; the event is
// raised on the thread that switched, and only for a real change.
class Connectivity {
 public:
  static Connectivity& Current();

  bool IsConnected() const { return connected_.load(); }
  core::Event<ConnectivityChangedArgs>& ConnectivityChanged() { return changed_; }

  void SetConnected(bool connected);

 private:
  Connectivity() = default;
  std::atomic<bool> connected_{true};
  core::Event<ConnectivityChangedArgs> changed_;
};

}  // namespace platform::ios
