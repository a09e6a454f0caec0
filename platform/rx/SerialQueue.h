#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace platform::rx {

// Runs work one item at a time in the order it was queued, with no lock held while an item runs:
// work queued while an item runs, by that item or by another thread, runs after it on the thread
// already running items, so that thread may wait for the others without a deadlock.
class SerialQueue {
 public:
  SerialQueue() = default;
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  // Queues the work without running it: call it under the caller's own lock where that lock
  // decides the order, then Drain once the lock is released.
  void Push(std::function<void()> work);
  // Runs the queued work until none is left, unless another thread or a call further up this
  // thread's stack is running it already. An item that throws stops the run and the error
  // reaches the caller; the items after it run on the next Drain.
  void Drain();
  void Post(std::function<void()> work);

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> items_;
  bool running_ = false;
};

}  // namespace platform::rx
