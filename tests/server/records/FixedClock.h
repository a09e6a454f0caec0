/*
 * Gives a test a known time by replacing the current clock and the local time zone on construction
 * and passing null for both on destruction. Two of these must not overlap, since the first one
 * destroyed resets both settings for the other.
 */
#pragma once

#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeZone.h"

namespace velkaro::testing {

// Stops the current clock at one UTC instant and fixes the local time zone, for as long as it
// lives.
class FixedTime {
 public:
  // Without an offset the local zone equals UTC.
  explicit FixedTime(platform::core::DateTime utcNow,
                     platform::core::TimeSpan localOffset = platform::core::TimeSpan())
      : FixedTime(utcNow, platform::core::TimeZone::Fixed(localOffset)) {}
  FixedTime(platform::core::DateTime utcNow, std::shared_ptr<const platform::core::TimeZone> zone) {
    platform::core::SetCurrentClock(std::make_shared<Clock>(utcNow.Ticks()));
    platform::core::SetLocalTimeZone(std::move(zone));
  }
  ~FixedTime() {
    platform::core::SetLocalTimeZone(nullptr);
    platform::core::SetCurrentClock(nullptr);
  }
  // A copy's destructor would reset the clock and zone while the original is still in use.
  FixedTime(const FixedTime&) = delete;
  FixedTime& operator=(const FixedTime&) = delete;

 private:
  class Clock final : public platform::core::IClock {
   public:
    explicit Clock(int64_t ticks) : ticks_(ticks) {}
    int64_t UtcNowTicks() const override { return ticks_; }
    // Monotonic time stands still too, so a duration measured with it is zero.
    platform::core::TimeSpan Monotonic() const override { return {}; }

   private:
    int64_t ticks_;
  };
};

}  // namespace velkaro::testing
