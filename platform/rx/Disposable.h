#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/core/Connection.h"

namespace platform::rx {

// A handle that ends a subscription or cancels scheduled work when disposed. Copies share one
// state, so disposing any copy disposes all; dropping a handle does not dispose it, unless it
// holds a connection.
class Disposable {
 public:
  // Disposing an empty handle does nothing.
  Disposable() = default;
  explicit Disposable(std::function<void()> dispose);
  // Takes over the connection: disposing disconnects, and so does letting go of the last copy.
  // Implicit, so that an operator can hand a subscription on as its own handle.
  Disposable(core::Connection connection);

  // Runs the dispose action once, whichever copy and thread calls first.
  void Dispose() const;
  bool IsDisposed() const;

 private:
  struct State {
    std::atomic<bool> Disposed{false};
    std::function<void()> Action;
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform::rx
