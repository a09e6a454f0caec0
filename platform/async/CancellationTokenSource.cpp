#include "platform/async/CancellationTokenSource.h"

namespace platform::async {

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
  {
    std::lock_guard lock(state_->Mutex);
    if (state_->IsCancelled) return;
    state_->IsCancelled = true;
  }
  // Registrations made after the flag was set run at once instead, so each callback runs once.
  state_->Callbacks.Raise({});
}

}  // namespace platform::async
