#include "platform/rx/TaskPoolScheduler.h"

#include <atomic>
#include <memory>
#include <utility>

#include "platform/async/ThreadPool.h"
#include "platform/core/Clock.h"
#include "platform/rx/Schedulers.h"

namespace platform::rx {

Disposable TaskPoolScheduler::Schedule(std::function<void()> action) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  async::ThreadPool::Shared().Post([cancelled, action = std::move(action)] {
    if (!cancelled->load()) action();
  });
  return Disposable([cancelled] { cancelled->store(true); });
}

Disposable TaskPoolScheduler::ScheduleAfter(core::TimeSpan delay, std::function<void()> action) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  Disposable timer = Schedulers::DefaultTimer()->ScheduleAfter(
      delay, [cancelled, action = std::move(action)]() mutable {
        async::ThreadPool::Shared().Post([cancelled, action = std::move(action)] {
          if (!cancelled->load()) action();
        });
      });
  return Disposable([cancelled, timer] {
    cancelled->store(true);
    timer.Dispose();
  });
}

core::TimeSpan TaskPoolScheduler::Now() const { return core::CurrentClock()->Monotonic(); }

}  // namespace platform::rx
