#include "platform/rx/MainThreadScheduler.h"

#include <atomic>
#include <memory>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"

namespace platform::rx {

Disposable MainThreadScheduler::Schedule(std::function<void()> action) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  async::MainLoop::Instance().Post([cancelled, action = std::move(action)] {
    if (!cancelled->load()) action();
  });
  return Disposable([cancelled] { cancelled->store(true); });
}

Disposable MainThreadScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  const async::TimerHandle handle = async::MainLoop::Instance().PostAfter(delay, std::move(action));
  return Disposable([handle] { handle.Cancel(); });
}

core::TimeSpan MainThreadScheduler::Now() const { return core::CurrentClock()->Monotonic(); }

}  // namespace platform::rx
