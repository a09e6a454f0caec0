/*
 * Reads wall time and monotonic time from the standard clocks as counts of 100 ns, and keeps the
 * one process-wide clock in an atomic shared pointer, so threads can read it while another
 * replaces it.
 */
#include "platform/core/Clock.h"

#include "platform/core/DateTime.h"

#include <atomic>
#include <chrono>

namespace platform::core {
namespace {

std::atomic<std::shared_ptr<const IClock>>& InstalledClock() {
  static std::atomic<std::shared_ptr<const IClock>> clock{std::make_shared<SystemClock>()};
  return clock;
}

}  // namespace

int64_t SystemClock::UtcNowTicks() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::UnixEpochTicks +
         std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

TimeSpan SystemClock::Monotonic() const {
  const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return TimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count() / 100);
}

std::shared_ptr<const IClock> CurrentClock() { return InstalledClock().load(); }

void SetCurrentClock(std::shared_ptr<const IClock> clock) {
  // A caller that loaded the old clock earlier keeps it alive through its own shared pointer.
  InstalledClock().store(clock ? std::move(clock) : std::make_shared<SystemClock>());
}

}  // namespace platform::core
