/*
 * Pairs a clock time with its offset from UTC and refuses pairs that break the type's rules. The
 * current-time factories and the shifting operators all end in the two-argument constructor, so
 * its checks cover each value they make. The instant is not stored but derived as clock ticks
 * minus offset, and differences are taken between instants.
 */
#include "platform/core/DateTimeOffset.h"

#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"

namespace platform::core {
namespace {

TimeSpan OffsetOf(const core::DateTime& dateTime) {
  if (dateTime.Kind() == DateTimeKind::Utc) return TimeSpan::Zero();
  return LocalTimeZone()->UtcOffsetForLocal(dateTime.Ticks());
}

}  // namespace

DateTimeOffset::DateTimeOffset(core::DateTime dateTime)
    : DateTimeOffset(dateTime, OffsetOf(dateTime)) {}

DateTimeOffset::DateTimeOffset(core::DateTime dateTime, TimeSpan offset)
    : clockTicks_(dateTime.Ticks()), offset_(offset) {
  if (offset.Ticks() % TimeSpan::TicksPerMinute != 0) {
    throw ArgumentError("Offset must be specified in whole minutes.");
  }
  if (offset > TimeSpan::FromHours(14) || offset < TimeSpan::FromHours(-14)) {
    throw ArgumentOutOfRangeError("offset", "Offset must be within plus or minus 14 hours.");
  }
  if (dateTime.Kind() == DateTimeKind::Utc && offset != TimeSpan::Zero()) {
    throw ArgumentError("The UTC offset for Utc DateTime instances must be 0.");
  }
  // Either offset of a local time that occurs twice is right; each names one of the instants.
  if (dateTime.Kind() == DateTimeKind::Local &&
      LocalTimeZone()->UtcOffsetAt(dateTime.Ticks() - offset.Ticks()) != offset) {
    // If the clock shows 01:30 twice, first at +2 h and then at +1 h, subtracting gives 23:30 and
    // 00:30 UTC, and the zone answers each with its own offset, so both pass.
    throw ArgumentError("The UTC offset for Local DateTime instances must match the local zone.");
  }
  // A valid clock time can still name an instant out of range: midnight starting year 1 at +1 h
  // lies an hour before MinTicks.
  if (UtcTicks() < core::DateTime::MinTicks || UtcTicks() > core::DateTime::MaxTicks) {
    throw ArgumentOutOfRangeError("offset", "The UTC time represented is outside years 1-9999.");
  }
}

// From the instant, since a local clock time alone may occur twice.
DateTimeOffset DateTimeOffset::Now() {
  const core::DateTime utc = core::DateTime::UtcNow();
  const TimeSpan offset = LocalTimeZone()->UtcOffsetAt(utc.Ticks());
  return DateTimeOffset(core::DateTime(utc.Ticks() + offset.Ticks()), offset);
}

DateTimeOffset DateTimeOffset::UtcNow() { return DateTimeOffset(core::DateTime::UtcNow()); }

core::DateTime DateTimeOffset::UtcDateTime() const {
  return core::DateTime(UtcTicks(), DateTimeKind::Utc);
}

core::DateTime DateTimeOffset::LocalDateTime() const { return UtcDateTime().ToLocalTime(); }

DateTimeOffset DateTimeOffset::operator+(TimeSpan span) const {
  // DateTime() has unspecified kind, so a shift across a daylight-saving change keeps offset_
  // without being compared with the local zone.
  return DateTimeOffset(DateTime() + span, offset_);
}

DateTimeOffset DateTimeOffset::operator-(TimeSpan span) const {
  return DateTimeOffset(DateTime() - span, offset_);
}

TimeSpan DateTimeOffset::operator-(const DateTimeOffset& other) const {
  return TimeSpan(UtcTicks() - other.UtcTicks());
}

}  // namespace platform::core
