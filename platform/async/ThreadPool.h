#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/TimeSpan.h"

namespace platform::async {

// A fixed set of worker threads taking jobs in the order they were posted; with one thread, jobs
// also run one after another in that order. What escapes a job is raised on UnhandledError with
// the pool's name as its sender.
class ThreadPool {
 public:
  explicit ThreadPool(std::size_t threadCount, std::string name = "ThreadPool");
  // Finishes the jobs already posted (none once StopAll ran), then joins the workers. Destroyed
  // by one of its own jobs, it runs what is still queued on that thread, which ends once that job
  // returns.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The process's pool: max(8, hardware threads), so blocking database work and a handful of
  // concurrent downloads do not starve each other.
  static ThreadPool& Shared();

  void Post(std::function<void()> job);
  std::size_t ThreadCount() const { return workers_.size(); }
  // Whether the calling thread is one of this pool's workers.
  bool IsWorkerThread() const;

  // Waits until no pool of the process has a job queued or running; false when one still has
  // after the limit. A program waits for this before it returns from main, so no job runs on
  // while the process destroys what jobs use.
  static bool WaitUntilAllIdle(core::TimeSpan limit);
  // Counts work that runs outside the pools, on a thread of its own, in WaitUntilAllIdle and
  // StopAll: from the first call to the matching second.
  static void BeginOutsideJob();
  static void EndOutsideJob();
  // The process's end: from now on no pool runs another job (what is queued or posted later is
  // kept, never run), and this waits until the jobs running, outside ones too, have returned;
  // false when one still runs after the limit. Once only.
  static bool StopAll(core::TimeSpan limit);

 private:
  // Shared with the workers, so a worker still inside the job that destroyed the pool finds its
  // queue when that job returns.
  struct Queue {
    explicit Queue(std::string name) : Name(std::move(name)) {}
    const std::string Name;
    std::mutex Mutex;
    std::condition_variable Available;
    std::deque<std::function<void()>> Jobs;
    bool Stopping = false;
  };

  // Runs jobs until the queue is stopping and empty.
  static void Work(Queue& queue);

  std::shared_ptr<Queue> queue_;
  std::vector<std::thread> workers_;
};

// Runs fn on the shared pool. A function returning a Task gives that task's outcome, and fn lives
// until that task completes, so a coroutine lambda may use its captures after it suspends; a plain
// function gives its value. What fn throws goes into the returned task.
template <class F>
auto RunOnThreadPool(F fn) {
  using R = std::invoke_result_t<F&>;
  if constexpr (detail::IsTask<R>) {
    using U = typename R::ValueType;
    TaskCompletionSource<U> source;
    ThreadPool::Shared().Post([call = std::make_shared<F>(std::move(fn)), source]() mutable {
      try {
        R inner = (*call)();
        // A coroutine lambda's captures live in the callable, not in its frame: keep it until
        // the coroutine is done.
        inner.OnCompleted(
            [inner, source, call]() mutable { std::move(source).TrySetFrom(std::move(inner)); });
      } catch (...) {
        source.TrySetError(std::current_exception());
      }
    });
    return source.GetTask();
  } else {
    TaskCompletionSource<R> source;
    ThreadPool::Shared().Post([call = std::make_shared<F>(std::move(fn)), source]() mutable {
      std::move(source).TrySetFromCall(*call);
    });
    return source.GetTask();
  }
}

}  // namespace platform::async
