#include "platform/async/ThreadPool.h"

#include <algorithm>

#include "platform/async/UnhandledError.h"

namespace platform::async {

ThreadPool::ThreadPool(std::size_t threadCount, std::string name) : name_(std::move(name)) {
  workers_.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) workers_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  available_.notify_all();
  for (auto& worker : workers_) worker.join();
}

ThreadPool& ThreadPool::Shared() {
  // Never destroyed: jobs may still run while the process shuts down.
  static auto* pool = new ThreadPool(std::max<std::size_t>(8, std::thread::hardware_concurrency()));
  return *pool;
}

void ThreadPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  available_.notify_one();
}

void ThreadPool::Work() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      available_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    RunReportingUnhandled(name_, job);
  }
}

}  // namespace platform::async
