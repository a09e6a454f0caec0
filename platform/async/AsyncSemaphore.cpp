#include "platform/async/AsyncSemaphore.h"

#include <optional>

#include "platform/core/Error.h"

namespace platform::async {

AsyncSemaphore::AsyncSemaphore(int initialCount, int maximumCount)
    : maximumCount_(maximumCount), count_(initialCount) {
  if (maximumCount <= 0) throw core::ArgumentOutOfRangeError("maximumCount");
  if (initialCount < 0 || initialCount > maximumCount) {
    throw core::ArgumentOutOfRangeError("initialCount");
  }
}

Task<> AsyncSemaphore::WaitAsync() {
  std::lock_guard lock(mutex_);
  if (count_ > 0) {
    --count_;
    return Task<>::Completed();
  }
  waiters_.emplace_back();
  return waiters_.back().GetTask();
}

void AsyncSemaphore::Release() {
  std::optional<TaskCompletionSource<>> next;
  {
    std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
      if (count_ >= maximumCount_) {
        throw core::InvalidOperationError(
            "Adding the specified count to the semaphore would cause it to exceed its maximum "
            "count.");
      }
      ++count_;
      return;
    }
    next = std::move(waiters_.front());
    waiters_.pop_front();
  }
  // Completed outside the lock: the waiter's continuation may run right here.
  next->SetResult();
}

int AsyncSemaphore::CurrentCount() const {
  std::lock_guard lock(mutex_);
  return count_;
}

}  // namespace platform::async
