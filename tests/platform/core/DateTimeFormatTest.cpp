/*
 * Exercises writing dates by custom and standard patterns, free-form reading, and exact reading
 * against a pattern. The fixture pins the local zone to +02:00 and supplies one sample value, so
 * offsets and shifts to UTC are predictable; tests about daylight saving switch the zone
 * themselves. Free-form reading returns a UTC value, whereas exact reading keeps the clock fields
 * as written unless the pattern reads an offset. The round-trip test ties writing and free-form
 * reading together.
 */
#include "platform/core/DateTimeFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "tests/platform/core/CultureTestSupport.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace platform::core {
namespace {

using testing::TimeOverride;

using testing::Inv;

// Adds the fraction as raw 100 ns ticks, since the constructor's parts stop at milliseconds:
// 1234567 ticks are .1234567 seconds.
DateTime At(int y, int mo, int d, int h, int mi, int s, int64_t fractionTicks,
            DateTimeKind kind = DateTimeKind::Unspecified) {
  return DateTime(DateTime(y, mo, d, h, mi, s).Ticks() + fractionTicks, kind);
}

class DateTimeFormatTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this override lives exactly as long as one
  // test.
  TimeOverride time_{TimeZone::Fixed(TimeSpan::FromHours(2))};
  const DateTime sample_ = At(2020, 3, 5, 14, 7, 9, 1234567);
};

TEST_F(DateTimeFormatTest, CustomPatterns) {
  struct Case {
    DateTime value;
    const char* pattern;
    const char* expected;
  };
  // Both copies keep the clock fields and differ only in kind, which decides what zzz and K write:
  // an offset for local, +00:00 or Z for UTC, and nothing from K when unspecified.
  const DateTime local = DateTime::SpecifyKind(sample_, DateTimeKind::Local);
  const DateTime utc = DateTime::SpecifyKind(sample_, DateTimeKind::Utc);
  // A lone letter selects a standard pattern, so "d" writes a whole date, and a percent sign lets
  // a custom letter stand alone, as "%K" does. Lowercase f keeps its digit count and truncates,
  // while uppercase F drops trailing zeros together with a dot left bare: 1200000 ticks give
  // "09.12" and 0 gives "09". The "u" pattern appends Z without shifting the time.
  const Case cases[] = {
      {sample_, "yyyy-MM-ddTHH:mm:ss", "2020-03-05T14:07:09"},
      {local, "yyyy-MM-ddTHH:mm:ss.fffffffzzz", "2020-03-05T14:07:09.1234567+02:00"},
      {utc, "yyyy-MM-ddTHH:mm:ss.fffffffzzz", "2020-03-05T14:07:09.1234567+00:00"},
      {sample_, "HH:mm", "14:07"},
      {sample_, "h:mm tt", "2:07 PM"},
      {At(2020, 3, 5, 0, 5, 0, 0), "hh:mm t", "12:05 A"},
      {sample_, "yy M d H m s", "20 3 5 14 7 9"},
      {DateTime(1025, 3, 5), "yyyy-MM-dd", "1025-03-05"},
      {DateTime(5, 1, 2), "yyyy yy y", "0005 05 5"},
      {sample_, "s.f|ss.ff|fff|FFFFFFF", "9.1|09.12|123|1234567"},
      {At(2020, 3, 5, 14, 7, 9, 1200000), "ss.FFFFFFF", "09.12"},
      {At(2020, 3, 5, 14, 7, 9, 0), "ss.FFF", "09"},
      {local, "K|z|zz", "+02:00|+2|+02"},
      {utc, "%K", "Z"},
      {sample_, "[K]", "[]"},
      {sample_, "'Day' d \"at\" HH", "Day 5 at 14"},
      {sample_, "\\d d|%d|%M", "d 5|5|3"},
      {sample_, "ddd, dd MMM yyyy", "Thu, 05 Mar 2020"},
      {sample_, "dddd MMMM", "Thursday March"},
      {sample_, "", "03/05/2020 14:07:09"},
      {sample_, "d", "03/05/2020"},
      {sample_, "G", "03/05/2020 14:07:09"},
      {sample_, "s", "2020-03-05T14:07:09"},
      {utc, "o", "2020-03-05T14:07:09.1234567Z"},
      {sample_, "u", "2020-03-05 14:07:09Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.value, c.pattern, Inv()), c.expected) << c.pattern;
  }
}

TEST_F(DateTimeFormatTest, CultureSeparatorsNamesAndGeneralPattern) {
  const Culture& de = Culture::Get("de");
  // The slash is a placeholder for the culture's date separator, so German output has dots.
  EXPECT_EQ(FormatDateTime(sample_, "dd/MM/yyyy HH:mm", de), "05.03.2020 14:07");
  EXPECT_EQ(FormatDateTime(sample_, "dddd, d. MMMM", de), "Donnerstag, 5. März");
  // An empty pattern means the culture's general pattern, which is why de and en-US differ here.
  EXPECT_EQ(FormatDateTime(sample_, "", de), "05.03.2020 14:07:09");
  EXPECT_EQ(FormatDateTime(sample_, "", Culture::Get("en-US")), "3/5/2020 2:07:09 PM");
  Culture::SetCurrent(Culture::Get("de-CH"));
  // With neither pattern nor culture given, the thread's current culture supplies both.
  EXPECT_EQ(FormatDateTime(sample_), "05.03.2020 14:07:09");
  Culture::SetCurrent(Inv());
}

TEST_F(DateTimeFormatTest, OffsetFollowsDaylightSavingAndOffsetValues) {
  // In POSIX rules the sign is reversed, so CET-1 is UTC+1. Summer time runs from the last Sunday
  // of March to the last Sunday of October; in 2021 it starts on 28 March, between the two dates
  // below.
  SetLocalTimeZone(TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  EXPECT_EQ(FormatDateTime(DateTime(2021, 3, 27, 12, 0, 0, 0, DateTimeKind::Local), "zzz", Inv()),
            "+01:00");
  EXPECT_EQ(FormatDateTime(DateTime(2021, 3, 28, 12, 0, 0, 0, DateTimeKind::Local), "zzz", Inv()),
            "+02:00");
  // Minus 210 minutes is -03:30. The value's own offset is written, not that of the local zone.
  const DateTimeOffset offset(DateTime(2020, 3, 5, 14, 7, 9), TimeSpan::FromMinutes(-210));
  EXPECT_EQ(FormatDateTime(offset, "yyyy-MM-ddTHH:mm:sszzz|K", Inv()),
            "2020-03-05T14:07:09-03:30|-03:30");
}

TEST_F(DateTimeFormatTest, MalformedPatternsAreFormatErrors) {
  // In turn: an unclosed quote, a backslash with nothing to escape, eight fraction digits where
  // seven is the limit, an unknown lone letter, and a percent sign with no letter after it.
  for (const char* pattern : {"'open", "HH\\", "ffffffff", "Q", "%", "%%"}) {
    EXPECT_THROW(FormatDateTime(sample_, pattern, Inv()), FormatError) << pattern;
  }
}

TEST_F(DateTimeFormatTest, FreeFormReadingGivesUniversalTime) {
  struct Case {
    const char* text;
    DateTime expected;
  };
  // Text without an offset is taken as local time at +02:00, so 14:07:09 becomes 12:07:09 and a
  // bare date becomes 22:00 on the day before. A written offset wins: 14:07:09.5-0530 becomes
  // 19:37:09.5. An eighth fraction digit is cut off, not rounded.
  const Case cases[] = {
      {"2020-03-05T14:07:09Z", At(2020, 3, 5, 14, 7, 9, 0)},
      {"2020-03-05T14:07:09", At(2020, 3, 5, 12, 7, 9, 0)},
      {"2020-03-05", At(2020, 3, 4, 22, 0, 0, 0)},
      {"2020-3-5 14:07", At(2020, 3, 5, 12, 7, 0, 0)},
      {"2020-03-05T14:07:09.1234567+01:00", At(2020, 3, 5, 13, 7, 9, 1234567)},
      {"2020-03-05T14:07:09.5-0530", At(2020, 3, 5, 19, 37, 9, 5000000)},
      {"2020-03-05T14:07:09+03", At(2020, 3, 5, 11, 7, 9, 0)},
      {"03/05/2020 14:07:09", At(2020, 3, 5, 12, 7, 9, 0)},
      {"3/5/2020 2:07:09 PM", At(2020, 3, 5, 12, 7, 9, 0)},
      {"3/5/2020 12:00:00 AM", At(2020, 3, 4, 22, 0, 0, 0)},
      {"  2020-03-05T14:07:09.12345678z ", At(2020, 3, 5, 14, 7, 9, 1234567)},
  };
  for (const auto& c : cases) {
    const DateTime parsed = ParseDateTime(c.text);
    EXPECT_EQ(parsed.Ticks(), c.expected.Ticks()) << c.text;
    // Checked apart from the ticks, because the expected values carry no kind.
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Utc) << c.text;
  }
}

TEST_F(DateTimeFormatTest, FreeFormReadingRejectsWhatItDoesNotRecognise) {
  // Besides malformed text this covers values that are out of range: the year 1 case would fall
  // before the first representable instant once its offset is removed, and +15:00 exceeds the
  // 14-hour limit. A time without a date is refused too.
  for (const char* text :
       {"", "hello", "2020-13-01", "2020-02-30", "2020-03-05T", "2020-03-05T25:00",
        "2020-03-05 14:07:09 extra", "0001-01-01T00:00:00+01:00", "2020-03-05T14:07:09+15:00",
        "13:00", "2020-03-05T14:7"}) {
    EXPECT_THROW(ParseDateTime(text), FormatError) << text;
  }
}

TEST_F(DateTimeFormatTest, WrittenDatesReadBackToTheSameInstant) {
  SetLocalTimeZone(TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  // Seven fraction digits and the offset preserve the full tick count, which the exact comparison
  // below needs.
  const char* pattern = "yyyy-MM-ddTHH:mm:ss.fffffffzzz";
  // The first two instants straddle 01:00 UTC, when local clocks jump from 02:00 to 03:00, so they
  // are written as 01:59:59.9999999+01:00 and 03:00:00.0000001+02:00.
  for (const DateTime utc : {At(2021, 3, 28, 0, 59, 59, 9999999, DateTimeKind::Utc),
                             At(2021, 3, 28, 1, 0, 0, 1, DateTimeKind::Utc),
                             At(2021, 7, 1, 12, 0, 0, 0, DateTimeKind::Utc)}) {
    const std::string text = FormatDateTime(utc.ToLocalTime(), pattern, Inv());
    EXPECT_EQ(ParseDateTime(text).Ticks(), utc.Ticks()) << text;
  }
  // A local clock time inside the repeated autumn hour names two instants; a value with its
  // offset names one.
  for (const DateTime utc : {At(2021, 10, 31, 0, 30, 0, 0, DateTimeKind::Utc),
                             At(2021, 10, 31, 1, 30, 0, 0, DateTimeKind::Utc)}) {
    // Both instants show 02:30 on the local clock; the offsets, +02:00 and then +01:00, are all
    // that separates the two texts.
    const TimeSpan offset = LocalTimeZone()->UtcOffsetAt(utc.Ticks());
    const DateTimeOffset local(DateTime(utc.Ticks() + offset.Ticks()), offset);
    const std::string text = FormatDateTime(local, pattern, Inv());
    EXPECT_EQ(ParseDateTime(text).Ticks(), utc.Ticks()) << text;
  }
}

TEST_F(DateTimeFormatTest, ExactReadingOfTheNotificationExpiryPattern) {
  // The quoted Z is a plain literal, so it sets no zone and the result stays unspecified. SSS
  // takes exactly three millisecond digits.
  const char* pattern = "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'";
  const auto parsed = ParseExact("2021-06-01T10:20:30.456Z", pattern);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, DateTime(2021, 6, 1, 10, 20, 30, 456));
  EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
  // Unlike free-form reading, a trailing space is not trimmed, and a two-digit year or one-digit
  // month does not satisfy the longer letter runs.
  for (const char* text :
       {"2021-06-01", "2021-06-01T10:20:30Z", "2021-06-01T10:20:30.45Z", "2021-06-01T10:20:30.456",
        "2021-06-01T10:20:30.456Z ", "2021-02-30T10:20:30.456Z", "2021-06-01T24:00:00.000Z",
        "21-06-01T10:20:30.456Z", "2021-6-01T10:20:30.456Z", ""}) {
    EXPECT_EQ(ParseExact(text, pattern), std::nullopt) << text;
  }
}

TEST_F(DateTimeFormatTest, ExactReadingFollowsEachLetter) {
  struct Case {
    const char* text;
    const char* pattern;
    std::optional<DateTime> expected;
  };
  // Doubled letters demand two digits, single ones accept one. Month and day default to 1, and a
  // time alone lands on 1 January 2021 under this fixture. Two-digit years map 20 to 2020 and 99
  // to 1999. A weekday name must agree with the date: 5 March 2020 was a Thursday, so "Fri" fails.
  // With zzz the result moves to UTC, 14:07 at +02:00 giving 12:07.
  const Case cases[] = {
      {"05.03.2020", "dd.MM.yyyy", DateTime(2020, 3, 5)},
      {"5.3.2020", "dd.MM.yyyy", std::nullopt},
      {"5.3.2020", "d.M.yyyy", DateTime(2020, 3, 5)},
      {"08:30", "HH:mm", DateTime(2021, 1, 1, 8, 30, 0)},
      {"2:07 PM", "h:mm tt", DateTime(2021, 1, 1, 14, 7, 0)},
      {"12:07 AM", "hh:mm tt", DateTime(2021, 1, 1, 0, 7, 0)},
      {"mar 5, 2020", "MMM d, yyyy", DateTime(2020, 3, 5)},
      {"Thu 2020-03-05", "ddd yyyy-MM-dd", DateTime(2020, 3, 5)},
      {"Fri 2020-03-05", "ddd yyyy-MM-dd", std::nullopt},
      {"20|99", "yy'|99'", DateTime(2020, 1, 1)},
      {"99", "yy", DateTime(1999, 1, 1)},
      {"2020-03-05 14:07:09.12", "yyyy-MM-dd HH:mm:ss.FFF", At(2020, 3, 5, 14, 7, 9, 1200000)},
      {"2020-03-05T14:07:09.1234567+02:00", "yyyy-MM-ddTHH:mm:ss.fffffffzzz",
       At(2020, 3, 5, 12, 7, 9, 1234567)},
      {"2020-03-05T14:07:09Z", "yyyy-MM-ddTHH:mm:ssK", DateTime(2020, 3, 5, 14, 7, 9)},
      {"03/05/2020 14:07:09", "G", DateTime(2020, 3, 5, 14, 7, 9)},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseExact(c.text, c.pattern);
    EXPECT_EQ(parsed, c.expected) << c.text << " as " << c.pattern;
  }
  // DateTime equality ignores kind, so the table above cannot show that reading an offset yields a
  // UTC value.
  EXPECT_EQ(ParseExact("2020-03-05T14:07:09+02:00", "yyyy-MM-ddTHH:mm:sszzz")->Kind(),
            DateTimeKind::Utc);
  EXPECT_EQ(ParseExact("05.03.2020", "dd/MM/yyyy", Culture::Get("de")), DateTime(2020, 3, 5));
}

}  // namespace
}  // namespace platform::core
