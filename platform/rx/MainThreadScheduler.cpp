/*
 * Posts work to the main loop and returns handles that cancel it, through a wrapper for immediate
 * work and through the loop's timer for delayed work.
 */
#include "platform/rx/MainThreadScheduler.h"

#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/rx/UnlessDisposed.h"

namespace platform::rx {

Disposable MainThreadScheduler::Schedule(std::function<void()> action) {
  // The empty action gives the handle a state; a default-constructed one could never become
  // disposed.
  const Disposable cancel([] {});
  async::MainLoop::Instance().Post(UnlessDisposed(cancel, std::move(action)));
  return cancel;
}

Disposable MainThreadScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  const async::TimerHandle handle = async::MainLoop::Instance().PostAfter(delay, std::move(action));
  return Disposable([handle] { handle.Cancel(); });
}

core::TimeSpan MainThreadScheduler::Now() const { return core::CurrentClock()->Monotonic(); }

}  // namespace platform::rx
