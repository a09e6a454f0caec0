#include "platform/async/CancellationToken.h"

namespace platform::async {

bool CancellationToken::IsCancelled() const {
  if (!state_) return false;
  std::lock_guard lock(state_->Mutex);
  return state_->IsCancelled;
}

core::Connection CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  {
    std::lock_guard lock(state_->Mutex);
    if (!state_->IsCancelled) {
      return state_->Callbacks.Subscribe(
          [callback = std::move(callback)](const detail::CancellationState::Cancelled&) {
            callback();
          });
    }
  }
  callback();
  return {};
}

}  // namespace platform::async
