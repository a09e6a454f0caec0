#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/async/DueActions.h"
#include "platform/core/Clock.h"
#include "platform/core/TimeSpan.h"

namespace platform::async {

// A clock for tests whose time moves only when it is advanced. While it is the current clock,
// timers, delays and main-loop timers wait on it, and advancing it runs those that fall due, in
// due order, on the advancing thread; stopwatches read its monotonic time.
class VirtualClock final : public core::IClock {
 public:
  // 2024-01-01 00:00 UTC.
  static constexpr int64_t DefaultStartTicks = 638'396'640'000'000'000;

  explicit VirtualClock(int64_t utcStartTicks = DefaultStartTicks);

  // Creates a virtual clock and makes it the current clock.
  static std::shared_ptr<VirtualClock> Install(int64_t utcStartTicks = DefaultStartTicks);
  // The current clock when it is a virtual one, otherwise null.
  static std::shared_ptr<VirtualClock> Current();

  int64_t UtcNowTicks() const override;
  core::TimeSpan Monotonic() const override;

  // Moves time forward, running every action due up to the new time.
  void Advance(core::TimeSpan by);
  // Runs the action once the clock has been advanced by dueIn (at the next advance when dueIn
  // is zero or negative).
  void Schedule(core::TimeSpan dueIn, std::function<void()> action);
  // Time from now to the earliest scheduled action.
  std::optional<core::TimeSpan> NextDueIn() const;

 private:
  const int64_t utcStartTicks_;
  mutable std::mutex mutex_;
  core::TimeSpan elapsed_;
  // By elapsed ticks.
  DueActions<int64_t> due_;
};

}  // namespace platform::async
