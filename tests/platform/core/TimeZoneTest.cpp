/*
 * Checks time zones built from POSIX rules, from fixed offsets and from the C library's TZ
 * setting. Most cases ask for an offset one second before a change and again at the change itself,
 * both for universal and for local ticks. Conversions through DateTime depend on the process-wide
 * local zone, so tests that set it, or the TZ variable, put it back at the end.
 */
#include "platform/core/TimeZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace platform::core {
namespace {

using testing::Hours;
using testing::TimeOverride;

// POSIX offsets count westward, so -1 means one hour ahead of universal time. Summer time runs
// from the last Sunday of March at 02:00, the default hour, to the last Sunday of October at 03:00
// local time. Both changes fall at 01:00 universal time: 02:00 - 1 h and 03:00 - 2 h.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind universal time, with changes on the second Sunday of March and the first of
// November at 02:00 local time. That is 07:00 universal time in spring (02:00 + 5 h) but 06:00 in
// autumn (02:00 + 4 h).
constexpr const char* kEasternUs = "EST5EDT,M3.2.0,M11.1.0";

// The ticks carry no zone: the caller decides whether they stand for universal or local time.
int64_t TicksOf(int year, int month, int day, int hour, int minute, int second = 0) {
  return DateTime(year, month, day, hour, minute, second).Ticks();
}

// Change times in a rule are local times under the offset in force just before the change. For the
// Australian rule, 03:00 on 4 April at +11 is 16:00 universal time on 3 April, and 02:00 on 3
// October at +10 is 16:00 on 2 October.
TEST(TimeZoneTest, RuleOffsetsAroundEachChange) {
  struct Case {
    const char* rule;
    int64_t utcTicks;
    // Expected offset in hours, positive to the east, so its sign is the reverse of the one
    // written in the rule.
    double hours;
  } cases[] = {
      {kCentralEurope, TicksOf(2021, 1, 15, 12, 0), 1},
      {kCentralEurope, TicksOf(2021, 3, 28, 0, 59, 59), 1},
      {kCentralEurope, TicksOf(2021, 3, 28, 1, 0), 2},
      {kCentralEurope, TicksOf(2021, 7, 1, 12, 0), 2},
      {kCentralEurope, TicksOf(2021, 10, 31, 0, 59, 59), 2},
      {kCentralEurope, TicksOf(2021, 10, 31, 1, 0), 1},
      // 2022's last Sunday of March is the 27th.
      {kCentralEurope, TicksOf(2022, 3, 27, 1, 0), 2},
      {kCentralEurope, TicksOf(2022, 3, 26, 1, 0), 1},
      {kEasternUs, TicksOf(2021, 3, 14, 6, 59, 59), -5},
      {kEasternUs, TicksOf(2021, 3, 14, 7, 0), -4},
      {kEasternUs, TicksOf(2021, 11, 7, 5, 59, 59), -4},
      {kEasternUs, TicksOf(2021, 11, 7, 6, 0), -5},
      // Southern hemisphere: daylight saving spans the turn of the year.
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", TicksOf(2021, 1, 15, 0, 0), 11},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", TicksOf(2021, 4, 3, 15, 59, 59), 11},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", TicksOf(2021, 4, 3, 16, 0), 10},
      {"AEST-10AEDT,M10.1.0,M4.1.0/3", TicksOf(2021, 10, 2, 16, 0), 11},
      // J counts days without the leap day, so J60 is 1 March in every year; plain numbers count
      // from zero with it, so 59 is 29 February in a leap year.
      {"AAA0BBB,J60/0,J300", TicksOf(2020, 2, 29, 23, 59, 59), 0},
      {"AAA0BBB,J60/0,J300", TicksOf(2020, 3, 1, 0, 0), 1},
      {"AAA0BBB,59/0,300", TicksOf(2020, 2, 28, 23, 59, 59), 0},
      {"AAA0BBB,59/0,300", TicksOf(2020, 2, 29, 0, 0), 1},
      {"AAA-2BBB-4:30,M3.5.0,M10.5.0", TicksOf(2021, 7, 1, 0, 0), 4.5},
      {"<+0330>-3:30", TicksOf(2021, 7, 1, 0, 0), 3.5},
      {"<-03>3", TicksOf(2021, 7, 1, 0, 0), -3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeZone::FromPosixRule(c.rule)->UtcOffsetAt(c.utcTicks), Hours(c.hours))
        << c.rule << " at " << DateTime(c.utcTicks).Year() << "-" << DateTime(c.utcTicks).Month()
        << "-" << DateTime(c.utcTicks).Day() << " " << DateTime(c.utcTicks).TimeOfDay().ToString();
  }
}

// Skipped local times take the offset before the change, repeated ones the offset after it.
TEST(TimeZoneTest, LocalTimesInGapsAndOverlaps) {
  // On 28 March the local times from 02:00 up to 03:00 do not exist, so 02:30 takes 1 h. On 31
  // October the same hour comes twice, so 02:30 takes the later 1 h, while 01:59:59 is still plain
  // summer time.
  const auto zone = TimeZone::FromPosixRule(kCentralEurope);
  struct Case {
    int64_t localTicks;
    double hours;
  } cases[] = {
      {TicksOf(2021, 3, 28, 1, 59, 59), 1}, {TicksOf(2021, 3, 28, 2, 30), 1},
      {TicksOf(2021, 3, 28, 3, 0), 2},      {TicksOf(2021, 10, 31, 1, 59, 59), 2},
      {TicksOf(2021, 10, 31, 2, 30), 1},    {TicksOf(2021, 10, 31, 3, 0), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zone->UtcOffsetForLocal(c.localTicks), Hours(c.hours))
        << DateTime(c.localTicks).TimeOfDay().ToString();
  }
}

TEST(TimeZoneTest, ConversionAcrossDaylightSavingChange) {
  // ToLocalTime and ToUniversalTime read the installed local zone, so this object has to outlive
  // every conversion below.
  TimeOverride time(TimeZone::FromPosixRule(kCentralEurope));

  // Spring: the local hour from 02:00 is skipped.
  EXPECT_EQ(DateTime(2021, 3, 28, 0, 30, 0, 0, DateTimeKind::Utc).ToLocalTime(),
            DateTime(2021, 3, 28, 1, 30, 0));
  // One hour later in universal time shows two hours later on the local clock: 00:30 + 1 h =
  // 01:30, but 01:30 + 2 h = 03:30.
  EXPECT_EQ(DateTime(2021, 3, 28, 1, 30, 0, 0, DateTimeKind::Utc).ToLocalTime(),
            DateTime(2021, 3, 28, 3, 30, 0));
  EXPECT_EQ(DateTime(2021, 3, 28, 3, 30, 0, 0, DateTimeKind::Local).ToUniversalTime(),
            DateTime(2021, 3, 28, 1, 30, 0));

  // Autumn: two instants show the same local time.
  const DateTime firstPass = DateTime(2021, 10, 31, 0, 30, 0, 0, DateTimeKind::Utc);
  const DateTime secondPass = DateTime(2021, 10, 31, 1, 30, 0, 0, DateTimeKind::Utc);
  EXPECT_EQ(firstPass.ToLocalTime(), DateTime(2021, 10, 31, 2, 30, 0));
  EXPECT_EQ(secondPass.ToLocalTime(), DateTime(2021, 10, 31, 2, 30, 0));
  // The repeated 02:30 is read with the later offset, so it leads back to 01:30 universal time,
  // the second pass.
  EXPECT_EQ(secondPass.ToLocalTime().ToUniversalTime(), secondPass);

  // Local midnights either side of the change are 23 hours apart in universal time.
  const DateTime before = DateTime(2021, 3, 28, 0, 0, 0, 0, DateTimeKind::Local);
  const DateTime after = DateTime(2021, 3, 29, 0, 0, 0, 0, DateTimeKind::Local);
  // The midnights are 23:00 on the 27th (offset 1 h) and 22:00 on the 28th (offset 2 h) in
  // universal time.
  EXPECT_EQ(after.ToUniversalTime() - before.ToUniversalTime(), Hours(23));
}

TEST(TimeZoneTest, FixedZones) {
  EXPECT_EQ(TimeZone::Utc()->UtcOffsetAt(TicksOf(2021, 7, 1, 0, 0)), TimeSpan::Zero());
  EXPECT_EQ(TimeZone::Utc()->Name(), "UTC");
  const auto plusTwo = TimeZone::Fixed(Hours(2));
  EXPECT_EQ(plusTwo->UtcOffsetAt(0), Hours(2));
  // A fixed zone has no change to look for, so even the last tick of the range gets a plain
  // answer.
  EXPECT_EQ(plusTwo->UtcOffsetForLocal(DateTime::MaxTicks), Hours(2));
  EXPECT_EQ(plusTwo->Name(), "UTC+02:00");
  EXPECT_EQ(TimeZone::Fixed(Hours(-3.5))->Name(), "UTC-03:30");
  // The offset has to stay short of a whole day in both directions.
  EXPECT_THROW(TimeZone::Fixed(TimeSpan::FromDays(1)), ArgumentOutOfRangeError);
  EXPECT_THROW(TimeZone::Fixed(-TimeSpan::FromDays(1)), ArgumentOutOfRangeError);
}

TEST(TimeZoneTest, MalformedRulesAreFormatErrors) {
  // Many of these are one step away from a valid rule. A daylight name needs both of its change
  // dates, and a zone name needs at least three letters. J days count from 1, so J0 is out; plain
  // days count from 0 to 365, so 366 is out. Text left over after a complete rule, even one space,
  // is an error too.
  const char* rules[] = {
      "",
      "CET",
      "CE-1",
      "CET-1CEST",
      "CET-1CEST,M3.5.0",
      "CET-1CEST,M13.5.0,M10.5.0",
      "CET-1CEST,M0.5.0,M10.5.0",
      "CET-1CEST,M3.6.0,M10.5.0",
      "CET-1CEST,M3.5.7,M10.5.0",
      "CET-1CEST,M3.5.0,M10.5.0/3x",
      "CET-1CEST,J0,J100",
      "CET-1CEST,366,100",
      "CET-1CEST,M3.5.0,M10.5.0/168",
      "CET-24",
      "CET-1:60",
      "<CET-1",
      "<C*T>-1",
      "CET-1 ",
  };
  for (const char* rule : rules) {
    // The quotes make the empty rule and the trailing space visible in a failure message.
    EXPECT_THROW(TimeZone::FromPosixRule(rule), FormatError) << '"' << rule << '"';
  }
}

TEST(TimeZoneTest, RuleZonesAnswerAtTheEndsOfTheRange) {
  const auto zone = TimeZone::FromPosixRule(kCentralEurope);
  EXPECT_EQ(zone->UtcOffsetAt(0), Hours(1));
  EXPECT_EQ(zone->UtcOffsetAt(DateTime::MaxTicks), Hours(1));
  // With an offset of +1 h, local tick 0 lies an hour before universal tick 0, yet the question
  // must still be answered without an overflow.
  EXPECT_EQ(zone->UtcOffsetForLocal(0), Hours(1));
  EXPECT_EQ(zone->UtcOffsetForLocal(DateTime::MaxTicks), Hours(1));
}

// Points the C library at a rule through TZ for one test and restores what was there.
class TzEnvironment {
 public:
  explicit TzEnvironment(const char* value) {
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", value, 1);
    // Makes the C library read TZ again; changing the variable alone need not affect its
    // conversions.
    tzset();
  }
  ~TzEnvironment() {
    // An unset TZ and an empty one mean different things to the C library, so an absent value is
    // restored by removing the variable.
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(TimeZoneTest, SystemZoneFollowsTheCLibrary) {
  TzEnvironment tz(kCentralEurope);
  const auto system = TimeZone::System();
  const auto rule = TimeZone::FromPosixRule(kCentralEurope);
  // The instants lie on both sides of each change in 2021, plus one summer day in a much later
  // year.
  for (const int64_t utcTicks :
       {TicksOf(2021, 3, 28, 0, 59, 59), TicksOf(2021, 3, 28, 1, 0), TicksOf(2021, 10, 31, 0, 59),
        TicksOf(2021, 10, 31, 1, 0), TicksOf(2030, 7, 1, 0, 0)}) {
    EXPECT_EQ(system->UtcOffsetAt(utcTicks), rule->UtcOffsetAt(utcTicks));
  }
  // The system zone must settle repeated and skipped local times the same way as a rule zone: 1 h
  // for both.
  EXPECT_EQ(system->UtcOffsetForLocal(TicksOf(2021, 10, 31, 2, 30)), Hours(1));
  EXPECT_EQ(system->UtcOffsetForLocal(TicksOf(2021, 3, 28, 2, 30)), Hours(1));
}

TEST(TimeZoneTest, LocalZoneIsReplaceable) {
  const auto zone = TimeZone::Fixed(Hours(5));
  SetLocalTimeZone(zone);
  EXPECT_EQ(LocalTimeZone(), zone);
  SetLocalTimeZone(nullptr);
  // This compares pointers, so System must hand out the same object on each call. The reset to
  // null also keeps the fixed zone from reaching later tests.
  EXPECT_EQ(LocalTimeZone(), TimeZone::System());
}

}  // namespace
}  // namespace platform::core
