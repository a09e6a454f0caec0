/*
 * Lets copies of a handle share one action, which an atomic flag allows a single caller to run.
 */
#include "platform/rx/Disposable.h"

#include <utility>

namespace platform::rx {

Disposable::Disposable(std::function<void()> dispose) : state_(std::make_shared<State>()) {
  state_->Action = std::move(dispose);
}

// The shared pointer lets copies of the callable refer to one connection.
Disposable::Disposable(core::Connection connection)
    : Disposable([held = std::make_shared<core::Connection>(std::move(connection))] {
        held->Disconnect();
      }) {}

void Disposable::Dispose() const {
  if (!state_ || state_->Disposed.exchange(true)) return;
  std::function<void()> action = std::move(state_->Action);
  if (action) action();
}

// Turns true before the action runs, so it may still be running.
bool Disposable::IsDisposed() const { return state_ && state_->Disposed.load(); }

}  // namespace platform::rx
