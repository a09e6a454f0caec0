#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"

namespace platform::core::testing {

inline TimeSpan Hours(double hours) { return TimeSpan::FromHours(hours); }

// A clock that moves only when told to.
class FakeClock final : public IClock {
 public:
  explicit FakeClock(DateTime utcNow = DateTime(2021, 1, 1)) : utcTicks_(utcNow.Ticks()) {}

  int64_t UtcNowTicks() const override { return utcTicks_; }
  TimeSpan Monotonic() const override { return monotonic_; }

  void SetUtcNow(DateTime utcNow) { utcTicks_ = utcNow.Ticks(); }
  void Advance(TimeSpan span) {
    utcTicks_ += span.Ticks();
    monotonic_ += span;
  }

 private:
  int64_t utcTicks_;
  TimeSpan monotonic_;
};

// Installs a fake clock and a local zone for the lifetime of a test and puts the real ones back.
class TimeOverride {
 public:
  explicit TimeOverride(std::shared_ptr<const TimeZone> zone = TimeZone::Utc())
      : TimeOverride(DateTime(2021, 1, 1), std::move(zone)) {}
  // Starts the fake clock at that universal time.
  explicit TimeOverride(DateTime utcNow, std::shared_ptr<const TimeZone> zone = TimeZone::Utc())
      : clock_(std::make_shared<FakeClock>(utcNow)) {
    SetCurrentClock(clock_);
    SetLocalTimeZone(std::move(zone));
  }
  ~TimeOverride() {
    SetCurrentClock(nullptr);
    SetLocalTimeZone(nullptr);
  }
  TimeOverride(const TimeOverride&) = delete;
  TimeOverride& operator=(const TimeOverride&) = delete;

  FakeClock& Clock() { return *clock_; }

 private:
  std::shared_ptr<FakeClock> clock_;
};

// Sets the local zone for the lifetime of a test that keeps the real clock, and puts the system's
// zone back.
class ZoneOverride {
 public:
  explicit ZoneOverride(std::shared_ptr<const TimeZone> zone) { SetLocalTimeZone(std::move(zone)); }
  ~ZoneOverride() { SetLocalTimeZone(nullptr); }
  ZoneOverride(const ZoneOverride&) = delete;
  ZoneOverride& operator=(const ZoneOverride&) = delete;
};

}  // namespace platform::core::testing
