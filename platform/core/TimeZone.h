#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace platform::core {

// A time zone: the offset from universal time in force at each instant.
class TimeZone {
 public:
  virtual ~TimeZone() = default;

  virtual TimeSpan UtcOffsetAt(int64_t utcTicks) const = 0;
  // A local time that occurs twice takes the offset in force after the change; a local time that
  // is skipped takes the offset in force before it.
  virtual TimeSpan UtcOffsetForLocal(int64_t localTicks) const = 0;
  virtual std::string Name() const = 0;

  static std::shared_ptr<const TimeZone> Utc();
  // Offsets of a day or more throw ArgumentOutOfRangeError.
  static std::shared_ptr<const TimeZone> Fixed(TimeSpan offset);
  // A POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3"; a malformed rule throws FormatError.
  static std::shared_ptr<const TimeZone> FromPosixRule(std::string_view rule);
  // The machine's zone as the C library sees it (TZ, else the system setting).
  static std::shared_ptr<const TimeZone> System();
};

// The zone of the device; System() unless one was set.
std::shared_ptr<const TimeZone> LocalTimeZone();
// Replaces the device's zone; null restores System().
void SetLocalTimeZone(std::shared_ptr<const TimeZone> zone);

}  // namespace platform::core
