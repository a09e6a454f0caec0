/*
 * Clamps before it multiplies, which keeps the product in range.
 */
#include "platform/async/WaitDuration.h"

#include <algorithm>

namespace platform::async {

std::chrono::nanoseconds WaitDuration(core::TimeSpan span) {
  // 36,500 days is about 3.15e18 nanoseconds, below the 9.22e18 limit of int64_t.
  constexpr core::TimeSpan kLongest(core::TimeSpan::TicksPerDay * 36'500);
  const core::TimeSpan wait = std::clamp(span, core::TimeSpan::Zero(), kLongest);
  return std::chrono::nanoseconds(wait.Ticks() * 100);
}

}  // namespace platform::async
