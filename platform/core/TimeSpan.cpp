/*
 * Converts, adds and prints durations held as one signed 64-bit tick count. The conversions from
 * double go through FromScaled and the operators test for overflow, so a result out of range
 * throws there instead of wrapping.
 */
#include "platform/core/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/core/Error.h"

namespace platform::core {
namespace {

TimeSpan FromScaled(double value, int64_t ticksPerUnit) {
  // NaN is caught first to get its own error; the range test below would reject it as too long.
  if (std::isnan(value))
    throw ArgumentError("TimeSpan does not accept floating point Not-a-Number values.");
  // Infinity and products out of range fail the next test. The lower bound is inclusive because
  // -2^63 is itself a valid tick count.
  const double ticks = value * static_cast<double>(ticksPerUnit);
  // 2^63 is the first double beyond int64.
  if (!(ticks < 9223372036854775808.0 && ticks >= -9223372036854775808.0)) {
    throw OverflowError("TimeSpan overflowed because the duration is too long.");
  }
  // The cast drops what is left of a tick: 0.00019 ms is 1.9 ticks and becomes 1.
  return TimeSpan(static_cast<int64_t>(ticks));
}

int64_t CheckedAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    throw OverflowError("TimeSpan overflowed because the duration is too long.");
  }
  return result;
}

}  // namespace

// Components add up without being normalised, so 90 minutes equals 1 hour 30 minutes and signs may
// be mixed.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(static_cast<int64_t>(days) * TicksPerDay + static_cast<int64_t>(hours) * TicksPerHour +
             static_cast<int64_t>(minutes) * TicksPerMinute +
             static_cast<int64_t>(seconds) * TicksPerSecond +
             static_cast<int64_t>(milliseconds) * TicksPerMillisecond) {}

TimeSpan TimeSpan::FromDays(double value) { return FromScaled(value, TicksPerDay); }
TimeSpan TimeSpan::FromHours(double value) { return FromScaled(value, TicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromScaled(value, TicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromScaled(value, TicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double value) { return FromScaled(value, TicksPerMillisecond); }

TimeSpan TimeSpan::operator-() const {
  // The minimum has no positive counterpart: -2^63 negated would be one more than the maximum.
  if (ticks_ == std::numeric_limits<int64_t>::min()) {
    throw OverflowError("Negating the minimum value of a TimeSpan is invalid.");
  }
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return TimeSpan(CheckedAdd(ticks_, other.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t result = 0;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
    throw OverflowError("TimeSpan overflowed because the duration is too long.");
  }
  return TimeSpan(result);
}

std::string TimeSpan::ToString() const {
  // Work on the magnitude as unsigned so the minimum value has no overflow.
  const bool negative = ticks_ < 0;
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  const uint64_t days = magnitude / TicksPerDay;
  const uint64_t rest = magnitude % TicksPerDay;
  const auto hours = static_cast<unsigned>(rest / TicksPerHour);
  const auto minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
  const auto seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
  const auto fraction = static_cast<unsigned>(rest % TicksPerSecond);

  // The longest text, that of the minimum value, has 26 characters, so 64 leaves ample room.
  char buffer[64];
  int length = 0;
  if (days > 0) {
    length = std::snprintf(buffer, sizeof buffer, "%s%llu.%02u:%02u:%02u", negative ? "-" : "",
                           static_cast<unsigned long long>(days), hours, minutes, seconds);
  } else {
    length = std::snprintf(buffer, sizeof buffer, "%s%02u:%02u:%02u", negative ? "-" : "", hours,
                           minutes, seconds);
  }
  // A fraction is written in all seven digits or left out: -15,000,000 ticks give
  // "-00:00:01.5000000", while -10,000,000 give "-00:00:01".
  if (fraction != 0) {
    std::snprintf(buffer + length, sizeof buffer - static_cast<size_t>(length), ".%07u", fraction);
  }
  return buffer;
}

}  // namespace platform::core
