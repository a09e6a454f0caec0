#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/async/DueActions.h"
#include "platform/async/TimerHandle.h"
#include "platform/core/TimeSpan.h"

namespace platform::async {

// Runs actions at a due time on one background timer thread, so actions should be short. While a
// VirtualClock is the current clock, scheduling goes to it instead and actions run when it is
// advanced. What escapes an action is raised on UnhandledError.
class TimerScheduler {
 public:
  TimerScheduler();
  // Stops, dropping the actions not yet due.
  ~TimerScheduler();
  TimerScheduler(const TimerScheduler&) = delete;
  TimerScheduler& operator=(const TimerScheduler&) = delete;

  // The default timer of the process.
  static TimerScheduler& Shared();

  TimerHandle Schedule(core::TimeSpan dueIn, std::function<void()> action);
  // Joins the timer thread after the action it runs, if one; from then on no action runs, also
  // none scheduled later.
  void Stop();

 private:
  using Due = std::chrono::steady_clock::time_point;

  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  DueActions<Due> due_;
  std::thread thread_;
};

}  // namespace platform::async
