#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>

namespace platform::core {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

std::atomic<std::shared_ptr<const IClock>>& Installed() {
  static std::atomic<std::shared_ptr<const IClock>> clock{std::make_shared<SystemClock>()};
  return clock;
}

}  // namespace

int64_t SystemClock::UtcNowTicks() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks +
         std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

TimeSpan SystemClock::Monotonic() const {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return TimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count() / 100);
}

std::shared_ptr<const IClock> CurrentClock() { return Installed().load(); }

void SetCurrentClock(std::shared_ptr<const IClock> clock) {
  Installed().store(clock ? std::move(clock) : std::make_shared<SystemClock>());
}

}  // namespace platform::core
