/*
 * Runs undelayed work inside the call itself and hands work with a positive delay to the default
 * timer.
 */
#include "platform/rx/ImmediateScheduler.h"

#include <utility>

#include "platform/core/Clock.h"
#include "platform/rx/Schedulers.h"

namespace platform::rx {

Disposable ImmediateScheduler::Schedule(std::function<void()> action) {
  action();
  // The action has already finished, so an empty handle is enough.
  return Disposable();
}

Disposable ImmediateScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  // A zero or negative delay runs before this returns.
  if (delay.Ticks() <= 0) return Schedule(std::move(action));
  return Schedulers::DefaultTimer()->ScheduleAfter(delay, std::move(action));
}

core::TimeSpan ImmediateScheduler::Now() const { return core::CurrentClock()->Monotonic(); }

}  // namespace platform::rx
