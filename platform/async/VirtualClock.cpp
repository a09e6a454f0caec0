/*
 * Holds time still until Advance moves it, running the actions that fall due on the way. Due times
 * are ticks on the same elapsed scale that Monotonic reports, and one mutex guards elapsed time
 * and queue.
 */
#include "platform/async/VirtualClock.h"

#include <algorithm>

#include "platform/async/UnhandledError.h"

namespace platform::async {

VirtualClock::VirtualClock(int64_t utcStartTicks) : utcStartTicks_(utcStartTicks) {}

std::shared_ptr<VirtualClock> VirtualClock::Install(int64_t utcStartTicks) {
  auto clock = std::make_shared<VirtualClock>(utcStartTicks);
  core::SetCurrentClock(clock);
  return clock;
}

std::shared_ptr<VirtualClock> VirtualClock::Current() {
  // The current clock is handed out read-only; a virtual one was made non-const by Install or
  // by its owner, so advancing it through this pointer is sound.
  return std::const_pointer_cast<VirtualClock>(
      std::dynamic_pointer_cast<const VirtualClock>(core::CurrentClock()));
}

int64_t VirtualClock::UtcNowTicks() const {
  std::lock_guard lock(mutex_);
  return utcStartTicks_ + elapsed_.Ticks();
}

core::TimeSpan VirtualClock::Monotonic() const {
  std::lock_guard lock(mutex_);
  return elapsed_;
}

void VirtualClock::Advance(core::TimeSpan by) {
  std::unique_lock lock(mutex_);
  const core::TimeSpan target = elapsed_ + std::max(by, core::TimeSpan::Zero());
  // Time stops at each due point: with actions due at 3 and 7, an advance by 10 from 0 shows them
  // 3 and 7, then ends at 10. If the first schedules another 2 ahead, that one lands at 5 and runs
  // in the same advance.
  for (;;) {
    if (due_.Empty() || due_.Earliest() > target.Ticks()) break;
    elapsed_ = std::max(elapsed_, core::TimeSpan(due_.Earliest()));
    std::function<void()> action = due_.TakeEarliest();
    // An action may read this clock or schedule on it, which takes the mutex again.
    lock.unlock();
    RunReportingUnhandled("VirtualClock", action);
    lock.lock();
  }
  elapsed_ = target;
}

void VirtualClock::Schedule(core::TimeSpan dueIn, std::function<void()> action) {
  std::lock_guard lock(mutex_);
  const core::TimeSpan due = elapsed_ + std::max(dueIn, core::TimeSpan::Zero());
  due_.Add(due.Ticks(), std::move(action));
}

std::optional<core::TimeSpan> VirtualClock::NextDueIn() const {
  std::lock_guard lock(mutex_);
  if (due_.Empty()) return std::nullopt;
  return core::TimeSpan(due_.Earliest()) - elapsed_;
}

}  // namespace platform::async
