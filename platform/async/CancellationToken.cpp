/*
 * Reads a shared cancellation state and attaches callbacks to it; a token without a state never
 * reports cancellation and drops the callback.
 */
#include "platform/async/CancellationToken.h"

#include "platform/async/UnhandledError.h"

namespace platform::async {

bool CancellationToken::IsCancelled() const {
  if (!state_) return false;
  std::lock_guard lock(state_->Mutex);
  return state_->IsCancelled;
}

core::Connection CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  // Reported rather than thrown, so one failing callback leaves the others to run.
  auto reporting = [callback = std::move(callback)] {
    RunReportingUnhandled("Cancellation callback", callback);
  };
  {
    // Checking and subscribing under one lock leaves no gap for a cancellation in between.
    std::lock_guard lock(state_->Mutex);
    if (!state_->IsCancelled) {
      return state_->Callbacks.Subscribe(
          [reporting](const detail::CancellationState::Cancelled&) { reporting(); });
    }
  }
  // Runs after the lock is released, so the callback may call IsCancelled.
  reporting();
  return {};
}

}  // namespace platform::async
