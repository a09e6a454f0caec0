#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/TimeSpan.h"

namespace platform::core {

// Source of wall time and monotonic time. Everything that reads the time goes through the
// current clock, so tests can put a virtual one in its place.
class IClock {
 public:
  virtual ~IClock() = default;
  // Ticks of 100 ns since 0001-01-01 00:00 UTC.
  virtual int64_t UtcNowTicks() const = 0;
  // Time since an arbitrary fixed start; never goes back.
  virtual TimeSpan Monotonic() const = 0;
};

// The system's real clock.
class SystemClock final : public IClock {
 public:
  int64_t UtcNowTicks() const override;
  TimeSpan Monotonic() const override;
};

// The clock in force for the process; the system clock unless one was set.
std::shared_ptr<const IClock> CurrentClock();
// Replaces the current clock; null restores the system clock.
void SetCurrentClock(std::shared_ptr<const IClock> clock);

}  // namespace platform::core
