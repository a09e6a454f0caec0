#pragma once

#include <deque>
#include <mutex>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace platform::async {

// A counting semaphore awaited instead of blocked on. Waiters are served in the order they
// started waiting. Not re-entrant: a holder that waits again waits for itself.
class AsyncSemaphore {
 public:
  // ArgumentOutOfRangeError unless 0 <= initialCount <= maximumCount and maximumCount > 0.
  AsyncSemaphore(int initialCount, int maximumCount);
  AsyncSemaphore(const AsyncSemaphore&) = delete;
  AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

  // Completes once a unit is taken: at once when one is free and nobody waits before.
  Task<> WaitAsync();
  // Hands the unit to the longest waiter, or returns it to the count. A release beyond the
  // maximum count is an InvalidOperationError and changes nothing.
  void Release();
  int CurrentCount() const;

 private:
  const int maximumCount_;
  mutable std::mutex mutex_;
  int count_;
  std::deque<TaskCompletionSource<>> waiters_;
};

}  // namespace platform::async
