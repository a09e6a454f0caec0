/*
 * Turns a timer on the shared scheduler into a task: the scheduled action keeps a copy of the
 * completion source and completes it.
 */
#include "platform/async/Delay.h"

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/TimerScheduler.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/Error.h"

namespace platform::async {

Task<> Delay(core::TimeSpan duration) {
  if (duration < core::TimeSpan::Zero()) throw core::ArgumentOutOfRangeError("duration");
  if (duration == core::TimeSpan::Zero()) return Task<>::Completed();
  TaskCompletionSource<> source;
  // Read at the call, not when the timer fires, so the thread choice matches the clock the delay
  // began on.
  const bool onVirtualTime = VirtualClock::Current() != nullptr;
  TimerScheduler::Shared().Schedule(duration, [source, onVirtualTime]() mutable {
    if (onVirtualTime) {
      source.TrySetResult();
    } else {
      ThreadPool::Shared().Post([source]() mutable { source.TrySetResult(); });
    }
  });
  return source.GetTask();
}

}  // namespace platform::async
