#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/async/Task.h"
#include "platform/async/TimerHandle.h"
#include "platform/core/TimeSpan.h"

namespace platform::async {

// The main thread's queue of actions. The main thread is the thread the process started on.
// Post always queues, also from the main thread, and actions run in the order posted. Programs
// call Run; tests pump with RunUntilIdle, RunUntil, RunOne and RunFor. The pumping calls belong
// to the main thread and throw InvalidOperationError elsewhere. What escapes an action is raised
// on UnhandledError.
class MainLoop {
 public:
  static MainLoop& Instance();
  static bool IsMainThread();

  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  void Post(std::function<void()> action);
  // Posts the action once the delay has passed on the current clock.
  TimerHandle PostAfter(core::TimeSpan delay, std::function<void()> action);

  // Runs the oldest queued action; false when the queue was empty.
  bool RunOne();
  // Runs queued actions, also those they post, until the queue is empty; returns how many ran.
  std::size_t RunUntilIdle();
  // Runs actions, waiting for more, until the task has completed; returns its value or rethrows
  // its failure. Leaves nothing of its own in the queue.
  template <class T>
  T RunUntil(const Task<T>& task) {
    // Completion off the main thread queues nothing; this wakes the wait.
    if (!task.IsCompleted()) task.OnCompleted([this] { Wake(); });
    while (!task.IsCompleted()) RunNextWaiting([&task] { return task.IsCompleted(); });
    if constexpr (std::is_void_v<T>) {
      task.Result();
    } else {
      return task.Result();
    }
  }
  // Runs actions for the duration. Under a VirtualClock the clock is advanced through every due
  // timer in between, the queue drained at each step; otherwise it waits in real time.
  void RunFor(core::TimeSpan duration);
  // Runs actions until Quit is called.
  void Run();
  // Ends Run; callable from any thread, also before Run starts.
  void Quit();

 private:
  MainLoop() = default;

  // Runs the oldest action, waiting for one unless done holds first.
  void RunNextWaiting(const std::function<bool()>& done);
  // Wakes a RunNextWaiting so that it checks its condition again.
  void Wake();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
  bool quitRequested_ = false;
};

}  // namespace platform::async
