#pragma once

#include "platform/rx/IScheduler.h"

namespace platform::rx {

// Runs work on the shared thread pool; delayed work waits on the default timer first.
class TaskPoolScheduler final : public IScheduler {
 public:
  Disposable Schedule(std::function<void()> action) override;
  Disposable ScheduleAfter(core::TimeSpan delay, std::function<void()> action) override;
  core::TimeSpan Now() const override;
};

}  // namespace platform::rx
