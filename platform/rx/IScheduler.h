#pragma once

#include <functional>
#include <memory>

#include "platform/core/TimeSpan.h"
#include "platform/rx/Disposable.h"

namespace platform::rx {

// Where and when work runs. Disposing the returned handle cancels work that has not started.
class IScheduler {
 public:
  virtual ~IScheduler() = default;

  virtual Disposable Schedule(std::function<void()> action) = 0;
  virtual Disposable ScheduleAfter(core::TimeSpan delay, std::function<void()> action) = 0;
  // The scheduler's own time, which only moves forward.
  virtual core::TimeSpan Now() const = 0;
};

using SchedulerPtr = std::shared_ptr<IScheduler>;

}  // namespace platform::rx
