/*
 * Blocks a thread until a callback fires. Signal hands out a function that sets a shared flag and
 * wakes the waiters; Wait and WaitFor check that flag, so a signal given before the wait is not
 * lost.
 */
#include "platform/async/Wait.h"

#include <chrono>
#include <cstdio>

#include "platform/async/MainLoop.h"
#include "platform/async/WaitDuration.h"

namespace platform::async::detail {
namespace {

void WarnIfMainThread() {
#ifndef NDEBUG
  if (MainLoop::IsMainThread()) {
    std::fputs("Warning: the main thread blocks on a task; it deadlocks if the task needs it.\n",
               stderr);
  }
#endif
}

}  // namespace

Blocker::Blocker() : state_(std::make_shared<State>()) {}

std::function<void()> Blocker::Signal() const {
  // Sharing ownership of the state lets the callback fire after the Blocker is gone, as when
  // WaitFor timed out.
  return [state = state_] {
    {
      std::lock_guard lock(state->Mutex);
      state->Signalled = true;
    }
    state->Done.notify_all();
  };
}

void Blocker::Wait() const {
  WarnIfMainThread();
  std::unique_lock lock(state_->Mutex);
  state_->Done.wait(lock, [this] { return state_->Signalled; });
}

bool Blocker::WaitFor(core::TimeSpan timeout) const {
  WarnIfMainThread();
  std::unique_lock lock(state_->Mutex);
  return state_->Done.wait_for(lock, WaitDuration(timeout), [this] { return state_->Signalled; });
}

}  // namespace platform::async::detail
