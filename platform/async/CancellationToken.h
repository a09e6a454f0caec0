#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/Connection.h"
#include "platform/core/Event.h"

namespace platform::async {

namespace detail {
struct CancellationState {
  struct Cancelled {};
  std::mutex Mutex;
  bool IsCancelled = false;
  core::Event<Cancelled> Callbacks;
};
}  // namespace detail

// Tells an operation whether it was asked to stop. A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;

  bool IsCancelled() const;
  bool CanBeCancelled() const { return state_ != nullptr; }
  // Calls the callback once on cancellation, on the cancelling thread; at once on this thread
  // when already cancelled. The callback stays registered while the connection lives. What it
  // throws is raised on UnhandledError, never at the canceller.
  [[nodiscard]] core::Connection Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state)
      : state_(std::move(state)) {}

  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace platform::async
