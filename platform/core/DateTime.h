#pragma once

#include <compare>
#include <cstdint>

#include "platform/core/TimeSpan.h"

namespace platform::core {

enum class DateTimeKind { Unspecified, Utc, Local };

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// A calendar date and time of day in ticks of 100 ns since 0001-01-01 00:00, years 1 to 9999,
// with a kind telling whether it is universal, local or unspecified time. Equality, ordering and
// differences look at the ticks only; the kind matters for conversions alone.
class DateTime {
 public:
  static constexpr int64_t MinTicks = 0;
  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  // 1970-01-01 00:00:00, where system clocks count from.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  // Ticks moved into the range, so that a conversion near its ends keeps a representable value.
  static constexpr int64_t ClampTicks(int64_t ticks) {
    return ticks < MinTicks ? MinTicks : ticks > MaxTicks ? MaxTicks : ticks;
  }

  constexpr DateTime() = default;
  // Ticks outside years 1-9999 throw ArgumentOutOfRangeError.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // Each part is checked against the calendar; an invalid one throws ArgumentOutOfRangeError.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue();
  static DateTime MaxValue();
  // Read through the current clock and the local time zone.
  static DateTime Now();
  static DateTime UtcNow();
  static DateTime Today();

  int64_t Ticks() const { return static_cast<int64_t>(data_ & TicksMask); }
  DateTimeKind Kind() const { return static_cast<DateTimeKind>(data_ >> KindShift); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfYear() const;
  DayOfWeek WeekDay() const;
  // Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  // Every addition keeps the kind; a result outside years 1-9999 throws ArgumentOutOfRangeError.
  // Fractional values are kept to the tick.
  DateTime AddTicks(int64_t value) const;
  DateTime AddDays(double value) const;
  DateTime AddHours(double value) const;
  DateTime AddMinutes(double value) const;
  DateTime AddSeconds(double value) const;
  DateTime AddMilliseconds(double value) const;
  // Calendar months; a day beyond the target month's end becomes its last day.
  DateTime AddMonths(int value) const;
  DateTime AddYears(int value) const;

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  TimeSpan operator-(DateTime other) const;

  bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
  std::strong_ordering operator<=>(const DateTime& other) const {
    return Ticks() <=> other.Ticks();
  }

  // Unspecified values are taken as local here; a value already universal is returned as is.
  DateTime ToUniversalTime() const;
  // Unspecified values are taken as universal here; a value already local is returned as is.
  DateTime ToLocalTime() const;
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind);

 private:
  // The ticks fit in 62 bits, so the kind takes the top two: records hold many dates, and an
  // optional date then takes 16 bytes instead of 24.
  static constexpr int KindShift = 62;
  static constexpr uint64_t TicksMask = (uint64_t{1} << KindShift) - 1;
  static_assert(MaxTicks <= static_cast<int64_t>(TicksMask));

  static constexpr uint64_t Pack(int64_t ticks, DateTimeKind kind) {
    return (static_cast<uint64_t>(ticks) & TicksMask) | static_cast<uint64_t>(kind) << KindShift;
  }

  uint64_t data_ = 0;
};

}  // namespace platform::core
