#pragma once

#include "platform/rx/IScheduler.h"

namespace platform::rx {

// Queues work on the main loop, always, also when called on the main thread; work runs in the
// order scheduled.
class MainThreadScheduler final : public IScheduler {
 public:
  Disposable Schedule(std::function<void()> action) override;
  Disposable ScheduleAfter(core::TimeSpan delay, std::function<void()> action) override;
  core::TimeSpan Now() const override;
};

}  // namespace platform::rx
