/*
 * Keeps one mutex-guarded queue that any thread may fill and the main thread empties. Post and
 * Quit change state under the mutex, then signal the condition variable; the pumping calls take
 * one action at a time off the front and run it with the mutex released, so an action may itself
 * post or quit without deadlock. PostAfter feeds the same queue from the timer scheduler.
 */
#include "platform/async/MainLoop.h"

#include <chrono>
#include <thread>

#include "platform/async/MainThread.h"
#include "platform/async/TimerScheduler.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/WaitDuration.h"

namespace platform::async {
namespace {

// Initialised before main, so on the thread the process started on.
const std::thread::id kMainThread = std::this_thread::get_id();

}  // namespace

MainLoop& MainLoop::Instance() {
  // Never destroyed: other threads may still post while the process shuts down.
  static auto* loop = new MainLoop();
  return *loop;
}

bool MainLoop::IsMainThread() { return std::this_thread::get_id() == kMainThread; }

void MainLoop::Post(std::function<void()> action) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  posted_.notify_one();
}

TimerHandle MainLoop::PostAfter(core::TimeSpan delay, std::function<void()> action) {
  const TimerHandle handle = TimerHandle::Create();
  TimerScheduler::Shared().Schedule(delay, [this, handle, action = std::move(action)] {
    // Claimed when it runs, so cancelling still works while the action waits in the queue.
    Post([handle, action] {
      if (handle.TryBeginRun()) action();
    });
  });
  return handle;
}

bool MainLoop::RunOne() {
  AssertMainThread("MainLoop::RunOne");
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    action = std::move(queue_.front());
    queue_.pop_front();
  }
  RunReportingUnhandled("MainLoop", action);
  return true;
}

std::size_t MainLoop::RunUntilIdle() {
  std::size_t count = 0;
  while (RunOne()) ++count;
  return count;
}

void MainLoop::RunNextWaiting(const std::function<bool()>& done) {
  AssertMainThread("MainLoop::RunUntil");
  std::function<void()> action;
  {
    std::unique_lock lock(mutex_);
    // Both conditions are checked with the mutex held, so done must not post. A queued action goes
    // first: when done holds as well, that action still runs before the caller looks at its task
    // again.
    posted_.wait(lock, [&] { return !queue_.empty() || done(); });
    if (queue_.empty()) return;
    action = std::move(queue_.front());
    queue_.pop_front();
  }
  RunReportingUnhandled("MainLoop", action);
}

void MainLoop::Wake() {
  // Taken once, so that the wake cannot fall between a waiter's check and its wait.
  { std::lock_guard lock(mutex_); }
  posted_.notify_all();
}

void MainLoop::RunFor(core::TimeSpan duration) {
  AssertMainThread("MainLoop::RunFor");
  if (const auto virtualClock = VirtualClock::Current()) {
    core::TimeSpan left = duration;
    // Drained before the first look at the timers, since queued actions may schedule some that
    // fall within the duration.
    RunUntilIdle();
    for (;;) {
      const auto next = virtualClock->NextDueIn();
      // With 10 ms to run and timers due at 4 and 9 ms, the clock advances by 4, then 5, and the
      // last 1 after the loop. A timer due exactly at the end still runs.
      if (!next || *next > left) break;
      virtualClock->Advance(*next);
      left -= *next;
      RunUntilIdle();
    }
    virtualClock->Advance(left);
    RunUntilIdle();
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + WaitDuration(duration);
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock lock(mutex_);
      // Gives up only when the deadline finds the queue empty, so actions already queued run even
      // after it.
      if (!posted_.wait_until(lock, deadline, [this] { return !queue_.empty(); })) return;
      action = std::move(queue_.front());
      queue_.pop_front();
    }
    RunReportingUnhandled("MainLoop", action);
  }
}

void MainLoop::Run() {
  AssertMainThread("MainLoop::Run");
  for (;;) {
    std::function<void()> action;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [this] { return quitRequested_ || !queue_.empty(); });
      // Quitting goes ahead of queued actions, which stay for the next pump. Clearing the flag
      // lets Run be called again.
      if (quitRequested_) {
        quitRequested_ = false;
        return;
      }
      action = std::move(queue_.front());
      queue_.pop_front();
    }
    RunReportingUnhandled("MainLoop", action);
  }
}

void MainLoop::Quit() {
  {
    std::lock_guard lock(mutex_);
    quitRequested_ = true;
  }
  posted_.notify_all();
}

}  // namespace platform::async
