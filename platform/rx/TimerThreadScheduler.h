#pragma once

#include "platform/rx/IScheduler.h"

namespace platform::rx {

// The default timer: work runs on the process's background timer thread, so it should be short.
// Under a virtual clock it runs when the clock is advanced.
class TimerThreadScheduler final : public IScheduler {
 public:
  Disposable Schedule(std::function<void()> action) override;
  Disposable ScheduleAfter(core::TimeSpan delay, std::function<void()> action) override;
  core::TimeSpan Now() const override;
};

}  // namespace platform::rx
