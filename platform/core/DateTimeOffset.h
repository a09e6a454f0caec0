#pragma once

#include <compare>
#include <cstdint>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace platform::core {

// A clock time together with its offset from universal time, so that it names one instant
// whatever zone reads it. Equality and ordering compare instants.
class DateTimeOffset {
 public:
  constexpr DateTimeOffset() = default;
  // A universal value gets offset zero; a local or unspecified one the local zone's offset.
  explicit DateTimeOffset(core::DateTime dateTime);
  // The offset is whole minutes within 14 hours and agrees with a universal or local kind;
  // otherwise ArgumentError. An instant outside years 1-9999 throws ArgumentOutOfRangeError.
  DateTimeOffset(core::DateTime dateTime, TimeSpan offset);

  // The local time with the local offset, read through the current clock.
  static DateTimeOffset Now();
  static DateTimeOffset UtcNow();

  // The clock time, of unspecified kind.
  core::DateTime DateTime() const { return core::DateTime(clockTicks_); }
  core::DateTime UtcDateTime() const;
  // The instant in the local zone.
  core::DateTime LocalDateTime() const;
  TimeSpan Offset() const { return offset_; }
  int64_t Ticks() const { return clockTicks_; }
  int64_t UtcTicks() const { return clockTicks_ - offset_.Ticks(); }

  // The offset is kept; a result outside years 1-9999 throws ArgumentOutOfRangeError.
  DateTimeOffset operator+(TimeSpan span) const;
  DateTimeOffset operator-(TimeSpan span) const;
  TimeSpan operator-(const DateTimeOffset& other) const;

  bool operator==(const DateTimeOffset& other) const { return UtcTicks() == other.UtcTicks(); }
  std::strong_ordering operator<=>(const DateTimeOffset& other) const {
    return UtcTicks() <=> other.UtcTicks();
  }

 private:
  int64_t clockTicks_ = 0;
  TimeSpan offset_;
};

}  // namespace platform::core
