#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"

namespace platform::async {

namespace detail {

// A one-shot signal a blocked thread waits on. Debug builds warn when the main thread blocks,
// because work that needs the main loop then deadlocks: blocking waits never pump it.
class Blocker {
 public:
  Blocker();
  std::function<void()> Signal() const;
  void Wait() const;
  bool WaitFor(core::TimeSpan timeout) const;

 private:
  struct State {
    std::mutex Mutex;
    std::condition_variable Done;
    bool Signalled = false;
  };
  std::shared_ptr<State> state_;
};

template <class T>
void BlockUntilCompleted(const Task<T>& task) {
  if (!task.IsCompleted()) {
    const Blocker blocker;
    task.OnCompleted(blocker.Signal());
    blocker.Wait();
  }
}

}  // namespace detail

// Blocks the calling thread until the task completes, then returns its value or rethrows its
// failure. Captures no context and does not pump the main loop.
template <class T>
T Wait(const Task<T>& task) {
  detail::BlockUntilCompleted(task);
  if constexpr (std::is_void_v<T>) {
    task.Result();
  } else {
    return task.Result();
  }
}

// The same for the last holder of a task (a temporary, or std::move of a variable): the value is
// moved out, as an await of it would move it.
template <class T>
T Wait(Task<T>&& task) {
  detail::BlockUntilCompleted(task);
  return detail::TaskAccess::Take(std::move(task));
}

// Blocks for at most the timeout (real time): false when the task is still running, true after
// success; rethrows the failure of a failed task.
template <class T>
bool WaitFor(const Task<T>& task, core::TimeSpan timeout) {
  if (!task.IsCompleted()) {
    const detail::Blocker blocker;
    task.OnCompleted(blocker.Signal());
    if (!blocker.WaitFor(timeout)) return false;
  }
  task.Result();
  return true;
}

}  // namespace platform::async
