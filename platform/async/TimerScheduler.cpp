/*
 * Keeps actions ordered by due time and runs them on one thread that sleeps until the earliest is
 * due. Schedule adds an action and wakes the thread; Stop sets a flag under the same mutex and
 * joins it. With a virtual clock current, Schedule bypasses the thread.
 */
#include "platform/async/TimerScheduler.h"

#include "platform/async/UnhandledError.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/WaitDuration.h"

namespace platform::async {

// thread_ is declared last, so the mutex, condition and queue exist before Work uses them.
TimerScheduler::TimerScheduler() : thread_([this] { Work(); }) {}

TimerScheduler::~TimerScheduler() { Stop(); }

void TimerScheduler::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

TimerScheduler& TimerScheduler::Shared() {
  // Never destroyed: timers may still fire while the process shuts down.
  static auto* scheduler = new TimerScheduler();
  return *scheduler;
}

TimerHandle TimerScheduler::Schedule(core::TimeSpan dueIn, std::function<void()> action) {
  const TimerHandle handle = TimerHandle::Create();
  // Cancelling leaves the entry queued; it falls due as usual and then does nothing.
  auto run = [handle, action = std::move(action)] {
    if (handle.TryBeginRun()) action();
  };
  if (const auto virtualClock = VirtualClock::Current()) {
    virtualClock->Schedule(dueIn, std::move(run));
    return handle;
  }
  const Due due =
      std::chrono::steady_clock::now() +
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(WaitDuration(dueIn));
  {
    std::lock_guard lock(mutex_);
    due_.Add(due, std::move(run));
  }
  // The new action may be due before the one the thread sleeps for.
  changed_.notify_all();
  return handle;
}

void TimerScheduler::Work() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (due_.Empty()) {
      changed_.wait(lock);
      continue;
    }
    const Due earliest = due_.Earliest();
    if (earliest > std::chrono::steady_clock::now()) {
      changed_.wait_until(lock, earliest);
      continue;
    }
    std::function<void()> action = due_.TakeEarliest();
    // Unlocked, the action can itself call Schedule without deadlock.
    lock.unlock();
    RunReportingUnhandled("TimerScheduler", action);
    lock.lock();
  }
}

}  // namespace platform::async
