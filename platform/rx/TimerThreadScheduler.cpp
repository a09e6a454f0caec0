/*
 * Forwards work to the shared timer service, with undelayed work taking the same path.
 */
#include "platform/rx/TimerThreadScheduler.h"

#include <utility>

#include "platform/async/TimerScheduler.h"
#include "platform/core/Clock.h"

namespace platform::rx {

Disposable TimerThreadScheduler::Schedule(std::function<void()> action) {
  return ScheduleAfter(core::TimeSpan(), std::move(action));
}

Disposable TimerThreadScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  const async::TimerHandle handle =
      async::TimerScheduler::Shared().Schedule(delay, std::move(action));
  // Only the timer handle is captured, so disposing does not depend on this scheduler object still
  // existing.
  return Disposable([handle] { handle.Cancel(); });
}

core::TimeSpan TimerThreadScheduler::Now() const { return core::CurrentClock()->Monotonic(); }

}  // namespace platform::rx
