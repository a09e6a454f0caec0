#pragma once

#include <memory>

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"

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
  // The same, waiting at most limit on the current clock: true once a unit is taken, false when
  // the limit came first, and the waiter has then left the line. A negative limit is an
  // ArgumentOutOfRangeError.
  Task<bool> WaitAsync(core::TimeSpan limit);
  // Hands the unit to the longest waiter, or returns it to the count. A release beyond the
  // maximum count is an InvalidOperationError and changes nothing.
  void Release();
  int CurrentCount() const;

 private:
  struct Line;

  // Shared with the timers of the waits with a limit, which may fire after the semaphore went.
  std::shared_ptr<Line> line_;
};

}  // namespace platform::async
