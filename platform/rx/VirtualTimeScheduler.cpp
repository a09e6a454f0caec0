/*
 * Keeps actions in a queue ordered by due tick and runs them on the thread that calls RunDue or
 * AdvanceBy. RunNext takes one action out under the mutex and calls it unlocked, so an action may
 * itself schedule, cancel or read Now.
 */
#include "platform/rx/VirtualTimeScheduler.h"

#include <algorithm>

namespace platform::rx {

Disposable VirtualTimeScheduler::Schedule(std::function<void()> action) {
  return ScheduleAfter(core::TimeSpan(), std::move(action));
}

Disposable VirtualTimeScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  std::lock_guard lock(state_->Mutex);
  // A negative delay counts as zero, and the sequence number keeps equal due times in scheduling
  // order: at tick 10, two delays of 5 give (15, 0) and (15, 1).
  const Key key{state_->Now + std::max<int64_t>(delay.Ticks(), 0), state_->Sequence++};
  state_->Queue.emplace(key, std::move(action));
  return Disposable([weak = std::weak_ptr<State>(state_), key] {
    if (auto state = weak.lock()) {
      // Declared before the lock, so the action's captures are destroyed after the mutex is
      // released.
      std::function<void()> dropped;
      std::lock_guard inner(state->Mutex);
      auto found = state->Queue.find(key);
      if (found == state->Queue.end()) return;
      dropped = std::move(found->second);
      state->Queue.erase(found);
    }
  });
}

core::TimeSpan VirtualTimeScheduler::Now() const {
  std::lock_guard lock(state_->Mutex);
  return core::TimeSpan(state_->Now);
}

void VirtualTimeScheduler::RunDue() {
  const int64_t until = Now().Ticks();
  while (RunNext(until)) {
  }
}

void VirtualTimeScheduler::AdvanceBy(core::TimeSpan duration) {
  int64_t until = 0;
  {
    std::lock_guard lock(state_->Mutex);
    until = state_->Now + std::max<int64_t>(duration.Ticks(), 0);
  }
  // Work added on the way runs too if due in time: advancing 0 to 10, an action at 4 that
  // schedules 3 later gets its follow-up at 7.
  while (RunNext(until)) {
  }
  std::lock_guard lock(state_->Mutex);
  // An action may have advanced the clock past until, and time must not go back.
  state_->Now = std::max(state_->Now, until);
}

std::size_t VirtualTimeScheduler::PendingCount() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Queue.size();
}

bool VirtualTimeScheduler::RunNext(int64_t until) {
  std::function<void()> action;
  {
    std::lock_guard lock(state_->Mutex);
    if (state_->Queue.empty() || state_->Queue.begin()->first.first > until) return false;
    auto first = state_->Queue.begin();
    state_->Now = std::max(state_->Now, first->first.first);
    action = std::move(first->second);
    state_->Queue.erase(first);
  }
  action();
  return true;
}

}  // namespace platform::rx
