/*
 * All copies of a handle share one atomic phase, and both cancelling and running must swap it from
 * Pending, so only the first of them succeeds.
 */
#include "platform/async/TimerHandle.h"

namespace platform::async {

TimerHandle TimerHandle::Create() {
  return TimerHandle(std::make_shared<std::atomic<Phase>>(Phase::Pending));
}

bool TimerHandle::Cancel() const {
  if (!phase_) return false;
  Phase expected = Phase::Pending;
  return phase_->compare_exchange_strong(expected, Phase::Cancelled);
}

bool TimerHandle::TryBeginRun() const {
  if (!phase_) return false;
  Phase expected = Phase::Pending;
  return phase_->compare_exchange_strong(expected, Phase::Ran);
}

}  // namespace platform::async
