#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::cache {

// The one thread on which a store runs its operations, in the order they were posted.
class StoreWorker {
 public:
  explicit StoreWorker(std::string name);
  // Runs the jobs already posted, then joins the thread.
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  void Post(std::function<void()> job);

 private:
  void Work();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform::cache
