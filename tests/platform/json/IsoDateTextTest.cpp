/*
 * Holds two readers of ISO date texts against each other: ParseServerIsoDateTime, which takes a
 * single fixed layout, and ParseIsoDateTimeAnyForm, which serves as the reference. Chosen texts
 * and systematically altered ones go through ExpectSameReading, which also demands that
 * ParseIsoDateTime agrees with the reference. The last test turns to ReadDateTimeText and the
 * messages it fails with.
 */
#include "platform/json/IsoDateText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/json/JsonError.h"
#include "platform/json/JsonPath.h"
#include "platform/json/TemporalJson.h"

namespace platform::json {
namespace {

// The reading at fixed places must give what the reading part by part gives, and take the texts
// it may.
void ExpectSameReading(std::string_view text) {
  const auto anyForm = ParseIsoDateTimeAnyForm(text);
  EXPECT_EQ(ParseIsoDateTime(text), anyForm) << text;
  // None from the fixed reader is no mismatch here, since it may decline a text that the reference
  // reads, such as one ending in Z. A value from it must be the reference's value.
  if (const auto fixed = ParseServerIsoDateTime(text)) {
    EXPECT_EQ(fixed, anyForm) << text;
  }
}

// The fixed layout has 33 characters: date, T, time, a point with seven digits, then a signed
// offset as hh:mm.
TEST(IsoDateTextTest, TheServersFormIsReadAtFixedPlacesAsThePartByPartReadingReadsIt) {
  struct Case {
    std::string_view Text;
    // Whether the fixed reader itself must take the text; false does not mean that the text is no
    // date.
    bool Fixed;
  };
  // The rows sit on the edges of the ranges. 2000 divides by 400 and has a 29 February, 1900 does
  // not. Offsets are taken up to 14:59 on this reader, so +14:59 passes and +15:00 fails. Year 0
  // fails, and so do hour 24 and second 60.
  constexpr Case cases[] = {
      {"2024-03-31T14:05:00.1234567+02:00", true},
      {"2024-02-29T12:00:00.0000000+01:00", true},
      {"2000-02-29T12:00:00.0000000+01:00", true},
      {"2023-02-29T12:00:00.0000000+01:00", false},
      {"1900-02-29T12:00:00.0000000+01:00", false},
      {"2024-12-31T23:59:59.9999999+14:00", true},
      {"2024-06-01T12:00:00.0000000+14:59", true},
      {"0001-01-01T00:00:00.0000000-12:00", true},
      {"9999-12-31T23:59:59.9999999-00:00", true},
      {"0001-01-01T00:00:00.0000000+00:00", true},
      {"0000-06-01T12:00:00.0000000+00:00", false},
      {"2024-00-01T12:00:00.0000000+00:00", false},
      {"2024-13-01T12:00:00.0000000+00:00", false},
      {"2024-04-31T12:00:00.0000000+00:00", false},
      {"2024-06-00T12:00:00.0000000+00:00", false},
      {"2024-06-32T12:00:00.0000000+00:00", false},
      {"2024-06-01T24:00:00.0000000+00:00", false},
      {"2024-06-01T12:60:00.0000000+00:00", false},
      {"2024-06-01T12:00:60.0000000+00:00", false},
      {"2024-06-01T12:00:00.0000000+15:00", false},
      {"2024-06-01T12:00:00.0000000-15:00", false},
      {"2024-06-01T12:00:00.0000000+01:60", false},
      // The same length in other forms.
      {"2024-06-01 12:00:00.0000000+01:00", false},
      {"2024-06-01T12:00:00.00000000+0100", false},
      {"2024-06-01T12:00:00.000000+001:00", false},
      {"2024-06-01T12:00:00.0000000Z01:00", false},
      {"+024-06-01T12:00:00.0000000+01:00", false},
      {"2024-06-01T12:00:00.-000000+01:00", false},
      // Other lengths.
      {"2024-06-01T12:00:00Z", false},
      {"2024-06-01T12:00:00.1234567Z", false},
      {"2024-06-01T12:00:00.1+01:00", false},
      {"2024-06-01T12:00:00.123+01:00", false},
      {"2024-06-01T12:00:00.12345678+01:00", false},
      {"2024-06-01T12:00:00.1234567+0100", false},
      {"2024-06-01T12:00:00.1234567", false},
      {"2024-06-01T12:00:00.1234567+01:00 ", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // ExpectSameReading accepts a fixed reader that declines everything, so acceptance is checked
    // on its own.
    EXPECT_EQ(ParseServerIsoDateTime(c.Text).has_value(), c.Fixed) << c.Text;
    ExpectSameReading(c.Text);
  }
}

// Three valid texts, 33 places and 19 characters give 1881 readings. The slash and the colon are
// the ASCII neighbours of 0 and 9, which catches a digit test that is off by one.
TEST(IsoDateTextTest, EveryOtherCharacterInEveryPlaceIsReadAsThePartByPartReadingReadsIt) {
  for (const std::string_view base :
       {"2024-02-29T23:59:59.9999999+14:00", "0001-01-01T00:00:00.0000000-12:00",
        "1999-12-31T19:09:49.0000001-00:00"}) {
    for (std::size_t at = 0; at < base.size(); ++at) {
      for (const char c : std::string_view("0123456789+-:.TZ /a")) {
        // A fresh copy each time, so that a text differs from its base in one place at most.
        std::string text(base);
        text[at] = c;
        ExpectSameReading(text);
      }
    }
  }
}

TEST(IsoDateTextTest, ADateOfTheServersFormOutOfRangeFailsWithItsTextAndPath) {
  JsonPath path;
  // The three steps print as $.items[4998].when: names follow a point, an index stands in
  // brackets.
  path.Push("items");
  path.Push(std::size_t{4998});
  path.Push("when");
  struct Case {
    std::string_view Text;
    std::string Message;
  };
  // The first two texts are no valid dates. The last two are well formed, but leave the range once
  // converted to universal time: 00:30 at +01:00 is 23:30 on the day before year 1 begins, and the
  // last tick of 9999 at -00:01 falls a minute into year 10000.
  const Case cases[] = {
      {"2023-02-29T12:00:00.0000000+01:00",
       R"(JSON string at $.items[4998].when is not a date and time: "2023-02-29T12:00:00.0000000+01:00".)"},
      {"2024-06-01T12:00:00.0000000+15:00",
       R"(JSON string at $.items[4998].when is not a date and time: "2024-06-01T12:00:00.0000000+15:00".)"},
      {"0001-01-01T00:30:00.0000000+01:00",
       "JSON date at $.items[4998].when lies outside years 1 to 9999."},
      {"9999-12-31T23:59:59.9999999-00:01",
       "JSON date at $.items[4998].when lies outside years 1 to 9999."},
  };
  for (const Case& c : cases) {
    try {
      ReadDateTimeText(c.Text, path);
      // Without this a text that was read without complaint would let the test pass.
      ADD_FAILURE() << c.Text << " was read";
    } catch (const JsonError& error) {
      EXPECT_EQ(error.what(), c.Message);
    }
  }
}

}  // namespace
}  // namespace platform::json
