#pragma once

#include "platform/rx/IScheduler.h"

namespace platform::rx {

// Runs work at once on the calling thread. Delayed work waits on the default timer and runs on
// its thread, so the caller is never blocked.
class ImmediateScheduler final : public IScheduler {
 public:
  Disposable Schedule(std::function<void()> action) override;
  Disposable ScheduleAfter(core::TimeSpan delay, std::function<void()> action) override;
  core::TimeSpan Now() const override;
};

}  // namespace platform::rx
