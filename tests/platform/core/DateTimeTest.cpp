/*
 * Tests the tick-based date type: conversion between ticks and calendar fields, month and
 * fractional arithmetic, range errors, and the kind carried beside the ticks. Equality ignores the
 * kind, so tests that care about it assert it separately. Those that read the current time or
 * convert between zones install a TimeOverride first, which keeps results independent of the
 * machine's clock and zone.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Error.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace platform::core {
namespace {

using testing::TimeOverride;

// Holds expected fields and also raw constructor arguments, so it may describe dates that do not
// exist.
struct Parts {
  int year, month, day, hour, minute, second, millisecond;
};

// Stops at milliseconds, so finer ticks are lost: the maximum value reads back as .999.
Parts PartsOf(const DateTime& value) {
  return {value.Year(),   value.Month(),  value.Day(),        value.Hour(),
          value.Minute(), value.Second(), value.Millisecond()};
}

// Uses non-fatal checks, so one failure still reports the remaining fields that differ.
void ExpectParts(const DateTime& value, Parts expected) {
  const Parts actual = PartsOf(value);
  EXPECT_EQ(actual.year, expected.year);
  EXPECT_EQ(actual.month, expected.month);
  EXPECT_EQ(actual.day, expected.day);
  EXPECT_EQ(actual.hour, expected.hour);
  EXPECT_EQ(actual.minute, expected.minute);
  EXPECT_EQ(actual.second, expected.second);
  EXPECT_EQ(actual.millisecond, expected.millisecond);
}

TEST(DateTimeTest, KnownTicks) {
  // Ticks are 100 ns steps counted from midnight on 1 January of year 1.
  EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
  // 719,162 days of 864,000,000,000 ticks each.
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  // The maximum is the last tick of year 9999. Parts reach only .999 seconds, which leaves the
  // final 9,999 ticks of that millisecond out of reach.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::MaxTicks - 9'999);
  EXPECT_EQ(DateTime::MaxValue().Ticks(), 3'155'378'975'999'999'999);
  ExpectParts(DateTime::MaxValue(), {9999, 12, 31, 23, 59, 59, 999});
  EXPECT_EQ(DateTime().Kind(), DateTimeKind::Unspecified);
}

// Walks day by day across leap rules and both ends of the range, checking the calendar fields
// against an independent count.
TEST(DateTimeTest, CalendarFieldsAgreeDayByDay) {
  // Each start year opens a three-year window. The windows cover 100, 1900 and 2100, which are not
  // leap years, 1600 and 2000, which are, and both ends of the supported range.
  for (const int firstYear : {1, 99, 1599, 1899, 1999, 2099, 9997}) {
    DateTime day(firstYear, 1, 1);
    // Only the starting weekday comes from the type under test; from then on a plain counter
    // modulo 7 predicts it.
    auto weekDay = static_cast<int>(day.WeekDay());
    for (int year = firstYear; year < firstYear + 3; ++year) {
      int dayOfYear = 0;
      for (int month = 1; month <= 12; ++month) {
        for (int dayOfMonth = 1; dayOfMonth <= DateTime::DaysInMonth(year, month); ++dayOfMonth) {
          // Compares a date reached by repeated AddDays with one built from parts, so an error in
          // either route shows up. ASSERT stops at the first mismatch, which avoids a flood of
          // follow-on failures.
          ASSERT_EQ(day, DateTime(year, month, dayOfMonth));
          ASSERT_EQ(day.Year(), year);
          ASSERT_EQ(day.Month(), month);
          ASSERT_EQ(day.Day(), dayOfMonth);
          // The counter is advanced inside the assertion, which works because GoogleTest evaluates
          // each argument once.
          ASSERT_EQ(day.DayOfYear(), ++dayOfYear);
          ASSERT_EQ(static_cast<int>(day.WeekDay()), weekDay);
          weekDay = (weekDay + 1) % 7;
          // Skips the step after 31 December 9999, where AddDays would leave the range and throw.
          if (year < 9999 || month < 12 || dayOfMonth < 31) day = day.AddDays(1);
        }
      }
      // Ties the month lengths summed by the loop to the leap year rule.
      ASSERT_EQ(dayOfYear, DateTime::IsLeapYear(year) ? 366 : 365);
    }
  }
}

TEST(DateTimeTest, LeapYearsAndMonthLengths) {
  // A century year is a leap year only when divisible by 400, so 2000 qualifies and 1900 does not.
  EXPECT_TRUE(DateTime::IsLeapYear(2000));
  EXPECT_FALSE(DateTime::IsLeapYear(1900));
  EXPECT_TRUE(DateTime::IsLeapYear(2024));
  EXPECT_FALSE(DateTime::IsLeapYear(2023));
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
  EXPECT_THROW(DateTime::DaysInMonth(2023, 13), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime::IsLeapYear(0), ArgumentOutOfRangeError);
}

TEST(DateTimeTest, WeekDaysOfKnownDates) {
  EXPECT_EQ(DateTime(1, 1, 1).WeekDay(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(2000, 1, 1).WeekDay(), DayOfWeek::Saturday);
  EXPECT_EQ(DateTime(2021, 3, 28).WeekDay(), DayOfWeek::Sunday);
}

TEST(DateTimeTest, InvalidPartsAndTicksThrow) {
  // Each row spoils a single field. 29 February and 31 April matter most: the day number is fine
  // in other months, so the check has to know the month's length and, for February, the year.
  const Parts invalid[] = {
      {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},   {2021, 0, 1, 0, 0, 0, 0},
      {2021, 13, 1, 0, 0, 0, 0}, {2021, 2, 29, 0, 0, 0, 0},   {2021, 4, 31, 0, 0, 0, 0},
      {2021, 1, 0, 0, 0, 0, 0},  {2021, 1, 1, 24, 0, 0, 0},   {2021, 1, 1, 0, 60, 0, 0},
      {2021, 1, 1, 0, 0, 60, 0}, {2021, 1, 1, 0, 0, 0, 1000}, {2021, 1, 1, -1, 0, 0, 0},
  };
  for (const Parts& p : invalid) {
    EXPECT_THROW(DateTime(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond),
                 ArgumentOutOfRangeError)
        << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute << ":"
        << p.second << "." << p.millisecond;
  }
  // The nearest tick counts outside the accepted range, one at each end.
  EXPECT_THROW(DateTime(int64_t{-1}), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), ArgumentOutOfRangeError);
}

TEST(DateTimeTest, DateAndTimeOfDayKeepKind) {
  const DateTime value(2021, 6, 15, 10, 47, 30, 250, DateTimeKind::Local);
  EXPECT_EQ(value.Date(), DateTime(2021, 6, 15));
  // The comparison above would pass with any kind, so the kind needs its own check.
  EXPECT_EQ(value.Date().Kind(), DateTimeKind::Local);
  EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 10, 47, 30, 250));
}

TEST(DateTimeTest, AddMonthsClampsToTheLastDayOfTheMonth) {
  // The day is capped to the target month's length: 31 August minus 6 months gives 28 February in
  // 2021 and 29 February in 2020. Going back 13 months from January 2021 crosses two year
  // boundaries to December 2019. Capping works downwards only, so 28 February plus 12 months stays
  // on the 28th.
  struct Case {
    DateTime from;
    int months;
    DateTime expected;
  } cases[] = {
      {DateTime(2021, 8, 31), -6, DateTime(2021, 2, 28)},
      {DateTime(2020, 8, 31), -6, DateTime(2020, 2, 29)},
      {DateTime(2021, 1, 31), 1, DateTime(2021, 2, 28)},
      {DateTime(2021, 3, 31), 1, DateTime(2021, 4, 30)},
      {DateTime(2021, 12, 31), 1, DateTime(2022, 1, 31)},
      {DateTime(2021, 1, 15), -13, DateTime(2019, 12, 15)},
      {DateTime(2021, 5, 31), 0, DateTime(2021, 5, 31)},
      {DateTime(2021, 2, 28), 12, DateTime(2022, 2, 28)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from.AddMonths(c.months), c.expected)
        << c.from.Year() << "-" << c.from.Month() << "-" << c.from.Day() << " " << c.months;
  }

  // Clamping the day must leave the time of day and the kind alone.
  const DateTime withTime(2021, 8, 31, 13, 14, 15, 16, DateTimeKind::Utc);
  const DateTime moved = withTime.AddMonths(-6);
  ExpectParts(moved, {2021, 2, 28, 13, 14, 15, 16});
  EXPECT_EQ(moved.Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, AddYearsReachesTheEleventhCentury) {
  const DateTime now(2025, 6, 15, 8, 30, 0, 0, DateTimeKind::Utc);
  const DateTime past = now.AddYears(-1000);
  ExpectParts(past, {1025, 6, 15, 8, 30, 0, 0});
  EXPECT_EQ(past.Kind(), DateTimeKind::Utc);
  // 1024 is a leap year too, so the 29th survives; 2025 is not, so the day drops to the 28th.
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(-1000), DateTime(1024, 2, 29));
  EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
}

TEST(DateTimeTest, FractionalAdditionsKeepTicksAndKind) {
  const DateTime start(2021, 3, 10, 12, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(start.AddDays(-7.0), DateTime(2021, 3, 3, 12, 0, 0));
  EXPECT_EQ(start.AddDays(-7.0).Kind(), DateTimeKind::Local);
  EXPECT_EQ(start.AddHours(8.0), DateTime(2021, 3, 10, 20, 0, 0));
  EXPECT_EQ(start.AddHours(-24.0), DateTime(2021, 3, 9, 12, 0, 0));
  EXPECT_EQ(start.AddDays(0.5), DateTime(2021, 3, 11));
  EXPECT_EQ(start.AddMinutes(-90), DateTime(2021, 3, 10, 10, 30, 0));
  // 1.25 seconds at 10,000,000 ticks a second. The fraction must survive down to ticks instead of
  // being rounded to whole units.
  EXPECT_EQ(start.AddSeconds(1.25) - start, TimeSpan(12'500'000));
  EXPECT_EQ(start.AddMilliseconds(1.5) - start, TimeSpan(15'000));
  // 0.043 has no exact binary form, so the conversion must still land on 430,000 ticks and not one
  // beside it; the negative case must mirror it.
  EXPECT_EQ(start.AddSeconds(0.043) - start, TimeSpan(430'000));
  EXPECT_EQ(start.AddSeconds(-0.043) - start, TimeSpan(-430'000));
  EXPECT_EQ(start.AddTicks(-1).Kind(), DateTimeKind::Local);
  // Large whole counts stay exact.
  EXPECT_EQ(DateTime(1, 1, 1).AddDays(3'652'058.0), DateTime(9999, 12, 31));
}

TEST(DateTimeTest, ArithmeticLeavingTheRangeThrows) {
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime::MinValue().AddTicks(-1), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime::MinValue().AddDays(-1), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime::MaxValue().AddMilliseconds(1), ArgumentOutOfRangeError);
  // This would give year 0, which the calendar here does not have.
  EXPECT_THROW(DateTime(2025, 1, 1).AddYears(-2025), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime(1, 1, 31).AddMonths(-1), ArgumentOutOfRangeError);
  // The extreme counts would overflow int if negated or multiplied by 12 without care, so they
  // must end in the range error and not in a wrapped date.
  EXPECT_THROW(DateTime(2021, 1, 1).AddMonths(std::numeric_limits<int>::min()),
               ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime(2021, 1, 1).AddYears(std::numeric_limits<int>::max()),
               ArgumentOutOfRangeError);
  // Converting a double this large, or NaN, to an integer is undefined in C++, so both have to be
  // caught beforehand. NaN also makes ordinary less-than and greater-than tests false, so a plain
  // bounds check could miss it.
  EXPECT_THROW(DateTime(2021, 1, 1).AddDays(1e300), ArgumentOutOfRangeError);
  EXPECT_THROW(DateTime(2021, 1, 1).AddDays(std::nan("")), ArgumentOutOfRangeError);
  // Adding this to the current ticks would overflow int64_t, so the limit has to be tested without
  // forming the sum.
  EXPECT_THROW(DateTime(2021, 1, 1).AddTicks(std::numeric_limits<int64_t>::max()),
               ArgumentOutOfRangeError);
  // The smallest int64_t has no positive counterpart, so subtraction cannot simply negate the span
  // and add it.
  EXPECT_THROW(DateTime(2021, 1, 1) - TimeSpan(std::numeric_limits<int64_t>::min()),
               ArgumentOutOfRangeError);
  // Three million days are over 8,200 years, which takes 2021 past year 9999.
  EXPECT_THROW(DateTime(2021, 1, 1) + TimeSpan::FromDays(3'000'000), ArgumentOutOfRangeError);
}

TEST(DateTimeTest, ComparisonAndDifferenceIgnoreKind) {
  const DateTime utc(2021, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
  const DateTime local(2021, 3, 10, 12, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(utc, local);
  EXPECT_LT(utc, local.AddTicks(1));
  // Subtraction works on plain ticks and converts no zones, even though one side is UTC and the
  // other local.
  EXPECT_EQ(utc.AddDays(30) - local, TimeSpan::FromDays(30));
  EXPECT_EQ(local - utc.AddHours(1), TimeSpan::FromHours(-1));
  EXPECT_EQ(utc + TimeSpan::FromHours(2), DateTime(2021, 3, 10, 14, 0, 0));
  EXPECT_EQ((utc - TimeSpan::FromHours(2)).Kind(), DateTimeKind::Utc);
}

TEST(DateTimeTest, SpecifyKindKeepsTicks) {
  const DateTime value(2021, 3, 10, 12, 0, 0);
  const DateTime utc = DateTime::SpecifyKind(value, DateTimeKind::Utc);
  EXPECT_EQ(utc.Ticks(), value.Ticks());
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
}

// Ticks and kind share one word: neither may leak into the other, even at the limits.
TEST(DateTimeTest, TicksAndKindStayApartAtTheLimits) {
  // The largest tick count needs 62 bits, which leaves just two of the 64 for the three kinds, so
  // the limits are where an overlap would show.
  for (const int64_t ticks : {DateTime::MinTicks, int64_t{1}, DateTime::MaxTicks}) {
    for (const DateTimeKind kind :
         {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
      const DateTime value(ticks, kind);
      EXPECT_EQ(value.Ticks(), ticks);
      EXPECT_EQ(value.Kind(), kind);
      // Changing the kind must replace the old one; merely adding bits on top could mix the two.
      const DateTime respecified = DateTime::SpecifyKind(value, DateTimeKind::Local);
      EXPECT_EQ(respecified.Ticks(), ticks);
      EXPECT_EQ(respecified.Kind(), DateTimeKind::Local);
      EXPECT_EQ(value, DateTime(ticks));
    }
  }
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Local).Kind(),
            DateTimeKind::Local);
  // Order must follow the ticks even when the smaller value carries a different kind, which
  // comparing the whole stored word could get wrong.
  EXPECT_LT(DateTime(1, DateTimeKind::Local), DateTime(2, DateTimeKind::Unspecified));
}

TEST(DateTimeTest, NowUtcNowAndTodayReadTheCurrentClockAndZone) {
  TimeOverride time(TimeZone::Fixed(TimeSpan::FromHours(2)));
  // 23:30 UTC is 01:30 on the next day at +2, so the test can tell whether Today uses the local
  // date or the UTC one.
  time.Clock().SetUtcNow(DateTime(2021, 3, 10, 23, 30, 0));

  const DateTime utcNow = DateTime::UtcNow();
  const DateTime now = DateTime::Now();
  const DateTime today = DateTime::Today();
  EXPECT_EQ(utcNow, DateTime(2021, 3, 10, 23, 30, 0));
  EXPECT_EQ(utcNow.Kind(), DateTimeKind::Utc);
  EXPECT_EQ(now, DateTime(2021, 3, 11, 1, 30, 0));
  EXPECT_EQ(now.Kind(), DateTimeKind::Local);
  EXPECT_EQ(today, DateTime(2021, 3, 11));
  EXPECT_EQ(today.Kind(), DateTimeKind::Local);
  // Both values describe the same moment, yet the difference is -2 hours because the kinds are not
  // taken into account.
  EXPECT_EQ(utcNow - now, TimeSpan::FromHours(-2));
}

TEST(DateTimeTest, ConversionKindRules) {
  TimeOverride time(TimeZone::Fixed(TimeSpan::FromHours(2)));
  const DateTime noon(2021, 3, 10, 12, 0, 0);
  struct Case {
    DateTimeKind kind;
    bool toLocal;
    int expectedHour;
    DateTimeKind expectedKind;
  } cases[] = {
      {DateTimeKind::Unspecified, true, 14, DateTimeKind::Local},
      {DateTimeKind::Utc, true, 14, DateTimeKind::Local},
      {DateTimeKind::Local, true, 12, DateTimeKind::Local},
      {DateTimeKind::Unspecified, false, 10, DateTimeKind::Utc},
      {DateTimeKind::Local, false, 10, DateTimeKind::Utc},
      {DateTimeKind::Utc, false, 12, DateTimeKind::Utc},
  };
  for (const Case& c : cases) {
    const DateTime value = DateTime::SpecifyKind(noon, c.kind);
    const DateTime converted = c.toLocal ? value.ToLocalTime() : value.ToUniversalTime();
    EXPECT_EQ(converted.Hour(), c.expectedHour)
        << static_cast<int>(c.kind) << (c.toLocal ? " to local" : " to universal");
    EXPECT_EQ(converted.Kind(), c.expectedKind);
  }
}

TEST(DateTimeTest, ConversionAtTheEndsOfTheRangeStaysInRange) {
  TimeOverride time(TimeZone::Fixed(TimeSpan::FromHours(2)));
  // Two hours before the minimum or after the maximum cannot be represented, so conversion clamps
  // to the limit, unlike the arithmetic above, which throws.
  EXPECT_EQ(DateTime::MinValue().ToUniversalTime(), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
}

}  // namespace
}  // namespace platform::core
