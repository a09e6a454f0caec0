/*
 * Posts work to the shared pool wrapped in a cancellation test, with delays served by whatever
 * Schedulers::DefaultTimer gives at the time of the call.
 */
#include "platform/rx/TaskPoolScheduler.h"

#include <utility>

#include "platform/async/ThreadPool.h"
#include "platform/core/Clock.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/UnlessDisposed.h"

namespace platform::rx {

Disposable TaskPoolScheduler::Schedule(std::function<void()> action) {
  const Disposable cancel([] {});
  async::ThreadPool::Shared().Post(UnlessDisposed(cancel, std::move(action)));
  return cancel;
}

Disposable TaskPoolScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  const Disposable cancel([] {});
  Disposable timer = Schedulers::DefaultTimer()->ScheduleAfter(
      delay, [cancel, action = std::move(action)]() mutable {
        async::ThreadPool::Shared().Post(UnlessDisposed(cancel, std::move(action)));
      });
  // Both are needed: the timer stops work still waiting, and cancel stops work already posted to
  // the pool but not yet begun.
  return Disposable([cancel, timer] {
    cancel.Dispose();
    timer.Dispose();
  });
}

core::TimeSpan TaskPoolScheduler::Now() const { return core::CurrentClock()->Monotonic(); }

}  // namespace platform::rx
