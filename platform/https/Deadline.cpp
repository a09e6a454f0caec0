#include "platform/https/Deadline.h"

#include <algorithm>

namespace platform::https {

namespace {

// Far enough for any limit, near enough that the clock cannot overflow.
constexpr int64_t LongestTicks = 366 * core::TimeSpan::TicksPerDay;

}  // namespace

Deadline::Deadline(core::TimeSpan limit)
    : at_(std::chrono::steady_clock::now() +
          std::chrono::microseconds(std::clamp<int64_t>(limit.Ticks(), 0, LongestTicks) / 10)) {}

int Deadline::PollMilliseconds() const {
  const auto left = at_ - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return static_cast<int>(std::clamp<int64_t>(milliseconds, 1, 24 * 3600 * 1000));
}

}  // namespace platform::https
