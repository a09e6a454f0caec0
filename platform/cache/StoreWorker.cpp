/*
 * Passes jobs through a locked queue to one thread, which runs each outside the lock so that Post
 * need not wait for it.
 */
#include "platform/cache/StoreWorker.h"

#include "platform/async/UnhandledError.h"

namespace platform::cache {

// The thread may run Work at once, so thread_ must stay the last member declared.
StoreWorker::StoreWorker(std::string name) : name_(std::move(name)), thread_([this] { Work(); }) {}

StoreWorker::~StoreWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  available_.notify_one();
  thread_.join();
}

void StoreWorker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  available_.notify_one();
}

void StoreWorker::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      available_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // An empty queue here means stopping_ is set; jobs still queued run first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    try {
      job();
    } catch (...) {
      async::ReportUnhandled("cache store " + name_, std::current_exception());
    }
  }
}

}  // namespace platform::cache
