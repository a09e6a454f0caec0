/*
 * Does calendar arithmetic on ticks of 100 ns counted from 0001-01-01, stored packed with a kind.
 * Calendar fields are computed on each call by turning the day count into a date, while the
 * calendar constructor and AddMonths go the other way. Additions of a fixed length meet in
 * AddTicks, which throws on overflow or a result out of range. The present time comes from the
 * current clock, and the local time zone supplies the offsets for conversions.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"

namespace platform::core {
namespace {

constexpr int64_t kTicksPerDay = TimeSpan::TicksPerDay;

struct CivilDate {
  int year;
  int month;
  int day;
};

// Day counts are reckoned from 0000-03-01 in 400-year eras so that the leap day falls at the end
// of each counted year; 306 days lie between that origin and 0001-01-01.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count as months 10 and 11 of the year before, with March as month 0.
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;
  const int yearOfEra = y - era * 400;
  // (153 * m + 2) / 5 is the number of days before month m, with March as 0: April, m = 1, gives
  // 31 and May, m = 2, gives 61.
  const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 400 * 365 + 97 = 146097 days. For 0001-01-01, y is 0 and dayOfYear is 306, so the
  // result is day 0.
  return static_cast<int64_t>(era) * 146097 + dayOfEra - 306;
}

CivilDate CivilFromDays(int64_t days) {
  // The shifted count must not be negative, since the divisions below rely on rounding down.
  const int64_t shifted = days + 306;
  const int64_t era = shifted / 146097;
  const auto dayOfEra = static_cast<int>(shifted - era * 146097);
  // The leap days are taken out before dividing by 365, so that a leap day stays in its own year:
  // dayOfEra 1460, the first one of the era, gives (1460 - 1) / 365 = 3, not 4.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula of DaysFromCivil: dayOfYear 31 gives 157 / 153 = 1, and the next
  // lines make that 1 April.
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const int year = static_cast<int>(era * 400) + yearOfEra + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

CivilDate CivilOf(int64_t ticks) { return CivilFromDays(ticks / kTicksPerDay); }

int64_t CheckedTicks(int64_t ticks, const char* paramName) {
  if (ticks < DateTime::MinTicks || ticks > DateTime::MaxTicks) {
    throw ArgumentOutOfRangeError(
        paramName, "The added or subtracted value results in an un-representable DateTime.");
  }
  return ticks;
}

// Two checks are needed: the sum can overflow 64 bits, or fit in them and still lie outside the
// calendar.
int64_t CheckedSum(int64_t ticks, int64_t delta, const char* paramName) {
  int64_t sum = 0;
  if (__builtin_add_overflow(ticks, delta, &sum)) {
    throw ArgumentOutOfRangeError(
        paramName, "The added or subtracted value results in an un-representable DateTime.");
  }
  return CheckedTicks(sum, paramName);
}

// The whole units are exact; the fraction is rounded to the nearest tick, so that a decimal
// fraction such as 0.043 s is not a tick short.
int64_t ScaledTicks(double value, int64_t ticksPerUnit) {
  // This coarse bound keeps the cast and the product below within 64 bits; the exact range check
  // follows in AddTicks.
  const double maxUnits = static_cast<double>(DateTime::MaxTicks / ticksPerUnit) + 1;
  // The negated form also catches NaN, for which the comparison is false.
  if (!(std::fabs(value) <= maxUnits)) {
    throw ArgumentOutOfRangeError("value", "Value to add was out of range.");
  }
  // The whole units are multiplied as integers because a double cannot hold every tick count of
  // this size. 1.5 hours become 36,000,000,000 ticks plus half as many for the fraction.
  const double whole = std::trunc(value);
  return static_cast<int64_t>(whole) * ticksPerUnit +
         std::llround((value - whole) * static_cast<double>(ticksPerUnit));
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : data_(Pack(ticks, kind)) {
  if (ticks < MinTicks || ticks > MaxTicks) {
    throw ArgumentOutOfRangeError("ticks", "Ticks must be between MinValue and MaxValue.");
  }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
  // Year and month are checked before the day, whose upper limit depends on both.
  if (year < 1 || year > 9999) throw ArgumentOutOfRangeError("year");
  if (month < 1 || month > 12) throw ArgumentOutOfRangeError("month");
  if (day < 1 || day > DaysInMonth(year, month)) throw ArgumentOutOfRangeError("day");
  if (hour < 0 || hour > 23) throw ArgumentOutOfRangeError("hour");
  if (minute < 0 || minute > 59) throw ArgumentOutOfRangeError("minute");
  if (second < 0 || second > 59) throw ArgumentOutOfRangeError("second");
  if (millisecond < 0 || millisecond > 999) throw ArgumentOutOfRangeError("millisecond");
  const int64_t ticks = DaysFromCivil(year, month, day) * kTicksPerDay +
                        hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                        second * TimeSpan::TicksPerSecond +
                        millisecond * TimeSpan::TicksPerMillisecond;
  data_ = Pack(ticks, kind);
}

DateTime DateTime::MinValue() { return DateTime(MinTicks); }
DateTime DateTime::MaxValue() { return DateTime(MaxTicks); }

DateTime DateTime::UtcNow() { return DateTime(CurrentClock()->UtcNowTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

int DateTime::Year() const { return CivilOf(Ticks()).year; }
int DateTime::Month() const { return CivilOf(Ticks()).month; }
int DateTime::Day() const { return CivilOf(Ticks()).day; }
int DateTime::Hour() const { return static_cast<int>(Ticks() / TimeSpan::TicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(Ticks() / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(Ticks() / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const {
  return static_cast<int>(Ticks() / TimeSpan::TicksPerMillisecond % 1000);
}

int DateTime::DayOfYear() const {
  const int64_t days = Ticks() / kTicksPerDay;
  return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

// 0001-01-01 was a Monday.
DayOfWeek DateTime::WeekDay() const {
  // Day 0 gives 1 for Monday, which puts Sunday at 0.
  return static_cast<DayOfWeek>((Ticks() / kTicksPerDay + 1) % 7);
}

DateTime DateTime::Date() const { return DateTime(Ticks() - Ticks() % kTicksPerDay, Kind()); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(Ticks() % kTicksPerDay); }

bool DateTime::IsLeapYear(int year) {
  if (year < 1 || year > 9999) throw ArgumentOutOfRangeError("year");
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw ArgumentOutOfRangeError("month");
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::AddTicks(int64_t value) const {
  return DateTime(CheckedSum(Ticks(), value, "value"), Kind());
}

DateTime DateTime::AddDays(double value) const {
  return AddTicks(ScaledTicks(value, kTicksPerDay));
}
DateTime DateTime::AddHours(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddMinutes(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddSeconds(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMilliseconds(double value) const {
  return AddTicks(ScaledTicks(value, TimeSpan::TicksPerMillisecond));
}

DateTime DateTime::AddMonths(int value) const {
  // The limit of 10,000 years either way covers the whole calendar and keeps monthIndex far from
  // overflowing an int.
  if (value < -120'000 || value > 120'000) throw ArgumentOutOfRangeError("months");
  const CivilDate date = CivilOf(Ticks());
  // Counts months from 0 across the years: November 2023 plus 3 is 2023 * 12 + 10 + 3 = 24289,
  // which splits into year 2024 and remainder 1, February.
  const int monthIndex = date.year * 12 + (date.month - 1) + value;
  const int year = monthIndex / 12;
  const int month = monthIndex % 12 + 1;
  // A negative monthIndex is caught here too, as its quotient is at most 0; its remainder is then
  // not used as a month.
  if (year < 1 || year > 9999) {
    throw ArgumentOutOfRangeError(
        "months", "The added or subtracted value results in an un-representable DateTime.");
  }
  // 31 January plus one month becomes 28 or 29 February, so adding a month and taking it off again
  // need not lead back to the same day.
  const int day = std::min(date.day, DaysInMonth(year, month));
  return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + Ticks() % kTicksPerDay, Kind());
}

DateTime DateTime::AddYears(int value) const {
  // Checked before the multiplication by 12, which could overflow for a large value.
  if (value < -10'000 || value > 10'000) throw ArgumentOutOfRangeError("years");
  return AddMonths(value * 12);
}

DateTime DateTime::operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }

DateTime DateTime::operator-(TimeSpan span) const {
  int64_t difference = 0;
  // Subtracts directly instead of adding the negated span, because the smallest 64-bit number has
  // no positive counterpart.
  if (__builtin_sub_overflow(Ticks(), span.Ticks(), &difference)) {
    throw ArgumentOutOfRangeError(
        "span", "The added or subtracted value results in an un-representable DateTime.");
  }
  return DateTime(CheckedTicks(difference, "span"), Kind());
}

// Kinds are ignored, so between a local and a UTC value the zone's offset is part of the result.
TimeSpan DateTime::operator-(DateTime other) const { return TimeSpan(Ticks() - other.Ticks()); }

DateTime DateTime::ToUniversalTime() const {
  if (Kind() == DateTimeKind::Utc) return *this;
  // A value of any kind but Utc is read as local time here, while ToLocalTime reads any kind but
  // Local as UTC.
  const TimeSpan offset = LocalTimeZone()->UtcOffsetForLocal(Ticks());
  // The shifted ticks go through ClampTicks first, as the constructor throws on ticks outside the
  // range.
  return DateTime(ClampTicks(Ticks() - offset.Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (Kind() == DateTimeKind::Local) return *this;
  const TimeSpan offset = LocalTimeZone()->UtcOffsetAt(Ticks());
  return DateTime(ClampTicks(Ticks() + offset.Ticks()), DateTimeKind::Local);
}

// Relabels the ticks without shifting them, unlike the two conversions above; the parameter is a
// copy, so the caller's value keeps its kind.
DateTime DateTime::SpecifyKind(DateTime value, DateTimeKind kind) {
  value.data_ = Pack(value.Ticks(), kind);
  return value;
}

}  // namespace platform::core
