/*
 * Lets one thread at a time empty a queue of callbacks, with running_ turning other drainers away.
 */
#include "platform/rx/SerialQueue.h"

#include <utility>

namespace platform::rx {

void SerialQueue::Push(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(work));
}

void SerialQueue::Drain() {
  std::unique_lock lock(mutex_);
  if (running_) return;
  running_ = true;
  while (!items_.empty()) {
    std::function<void()> next = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    try {
      next();
    } catch (...) {
      lock.lock();
      running_ = false;
      throw;
    }
    lock.lock();
  }
  // Cleared under the lock that saw the queue empty, so work pushed afterwards finds the queue
  // idle for its own Drain.
  running_ = false;
}

void SerialQueue::Post(std::function<void()> work) {
  Push(std::move(work));
  Drain();
}

}  // namespace platform::rx
