/*
 * Checks composite formatting, where numbered items in a pattern are replaced by arguments, each
 * with an optional alignment and format. Arguments of different types travel as Value, and the
 * culture decides separators and date order. The tables run through ExpectAll, which formats each
 * pattern and compares the text. Broken patterns, missing arguments and unsuitable formats have to
 * throw FormatError.
 */
#include "platform/core/Format.h"

#include <gtest/gtest.h>

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "tests/platform/core/CultureTestSupport.h"

namespace formattest {
enum class EventStatus { Open = 1, Pending = 2, Done = 3 };
// Boost.Describe finds the enumerators by argument-dependent lookup, so this has to stand in the
// enum's own namespace.
BOOST_DESCRIBE_ENUM(EventStatus, Open, Pending, Done)
}  // namespace formattest

namespace platform::core {
namespace {

using formattest::EventStatus;

using testing::Inv;

struct Case {
  const char* pattern;
  std::vector<Value> args;
  const char* expected;
};

void ExpectAll(const std::vector<Case>& cases, const Culture& culture) {
  for (const auto& c : cases) {
    EXPECT_EQ(Format(culture, c.pattern, c.args), c.expected) << c.pattern;
  }
}

TEST(FormatTest, ItemsEscapesAndAlignment) {
  // Doubled braces are literal, so "{{{0}}}" is a brace, an item and a brace. A positive alignment
  // pads on the left, a negative one on the right, and text longer than the width is not cut. The
  // umlaut case counts characters: two letters in a width of 3 get one space, though they take
  // four bytes in UTF-8.
  ExpectAll(
      {
          {"", {}, ""},
          {"plain", {}, "plain"},
          {"{0}", {42}, "42"},
          {"{1} before {0}", {"a", "b"}, "b before a"},
          {"{0}{0}", {7}, "77"},
          {"{{{0}}}", {5}, "{5}"},
          {"{{0}}", {5}, "{0}"},
          {"[{0,5}]", {42}, "[   42]"},
          {"[{0,-5}]", {42}, "[42   ]"},
          {"[{0,2}]", {"long"}, "[long]"},
          {"[{0 , -4 :D2}]", {7}, "[07  ]"},
          {"[{0,3}]", {"äö"}, "[ äö]"},
          {"[{0,4}]", {Value()}, "[    ]"},
      },
      Inv());
}

TEST(FormatTest, ArgumentsFormatByKind) {
  // Null and an empty optional give empty text, and strings ignore a format. An enum value without
  // a name, here 9, falls back to its number, and X pads an enum to the eight digits of 32 bits.
  ExpectAll(
      {
          {"{0}", {Value()}, ""},
          {"<{0}>", {std::optional<int>()}, "<>"},
          {"{0}", {true}, "True"},
          {"{0}", {false}, "False"},
          {"{0}", {int64_t{-9000000000}}, "-9000000000"},
          {"{0}", {2.5}, "2.5"},
          {"{0}", {1e15}, "1E+15"},
          {"{0:F1}", {2.25}, "2.3"},
          {"{0}", {EventStatus::Done}, "Done"},
          {"{0}", {static_cast<EventStatus>(9)}, "9"},
          {"{0:D}", {EventStatus::Pending}, "2"},
          {"{0:X}", {EventStatus::Pending}, "00000002"},
          {"{0:x}", {"text ignores formats"}, "text ignores formats"},
          {"{0}", {TimeSpan::FromMilliseconds(200)}, "00:00:00.2000000"},
          {"{0}", {DateTime(2020, 3, 5, 14, 7, 9)}, "03/05/2020 14:07:09"},
          {"{0:yyyy-MM-dd}", {DateTime(2020, 3, 5)}, "2020-03-05"},
          {"{0}", {Color::FromRgb(255, 165, 0)}, "#FFFFA500"},
      },
      Inv());
  EXPECT_EQ(Format(Culture::Get("de"), "{0} / {1}", {12.5, DateTime(2020, 3, 5, 14, 7, 9)}),
            "12,5 / 05.03.2020 14:07:09");
  EXPECT_EQ(Format(Culture::Get("en"), "{0}", {DateTime(2020, 3, 5, 14, 7, 9)}),
            "3/5/2020 2:07:09 PM");
}

TEST(FormatTest, TheAppsOwnFormats) {
  // The device token is folded byte by byte from an empty seed.
  std::string token;
  // Each pass feeds the token back in as argument 0 and appends one byte as two lowercase digits:
  // "", "0a", "0aff", "0aff00", "0aff007b". Without the 2 in x2, the bytes 0x0a and 0x00 would
  // lose their leading zero.
  for (int byte : {0x0a, 0xff, 0x00, 0x7b}) token = Format(Inv(), "{0}{1:x2}", {token, byte});
  EXPECT_EQ(token, "0aff007b");

  ExpectAll(
      {
          {"x{0:X}", {int64_t{3054}}, "xBEE"},
          {"{0} ({1})", {"Updates", 12}, "Updates (12)"},
          {"{0}: {1}", {"Key", "value"}, "Key: value"},
          {"{0} {1}", {3, "units"}, "3 units"},
          {"{0:0} %", {42.4}, "42 %"},
          {"{0:0.#}", {7.25}, "7.3"},
          {"Entity {0}", {1024}, "Entity 1024"},
          {"{0}", {int64_t{1234}}, "1234"},
          {"Parent {0}, child {1} = {2}",
           {"P1", "C1", 0.1 + 0.2},
           "Parent P1, child C1 = 0.30000000000000004"},
          {"{0} - {1}", {Value(), 2.5}, " - 2.5"},
          {"{0} {1}", {std::optional<EventStatus>(EventStatus::Open), Value()}, "Open "},
          {"Key_{0}", {EventStatus::Pending}, "Key_Pending"},
          {"{0,-6}|{1}|{2}",
           {"load", TimeSpan::FromMilliseconds(40), TimeSpan::FromSeconds(1.5)},
           "load  |00:00:00.0400000|00:00:01.5000000"},
          {"{0:HH:mm}", {DateTime(2020, 3, 5, 8, 30, 0)}, "08:30"},
      },
      Inv());
}

TEST(FormatTest, UsesTheCurrentCultureUnlessOneIsGiven) {
  Culture::SetCurrent(Culture::Get("de-DE"));
  EXPECT_EQ(Format("{0:N2}", {1234.5}), "1.234,50");
  EXPECT_EQ(Format(Inv(), "{0:N2}", {1234.5}), "1,234.50");
  EXPECT_EQ(Value(0.5).ToString(), "0,5");
  // Puts the invariant culture back, since the current culture outlives this test and could change
  // the results of later ones.
  Culture::SetCurrent(Inv());
}

TEST(FormatTest, MalformedPatternsAndMissingArgumentsAreFormatErrors) {
  // Two arguments are passed, so "{2}" is one past the end, and a valid first item does not save
  // "{0}{2}".
  const char* patterns[] = {"{",   "}",     "{0", "{a}",   "{0,}", "{0,x}", "{-1}",
                            "a}b", "{0:{}", "{}", "{0 1}", "{2}",  "{0}{2}"};
  for (const char* pattern : patterns) {
    EXPECT_THROW(Format(Inv(), pattern, {1, 2}), FormatError) << pattern;
  }
  EXPECT_THROW(Format(Inv(), "{0}", {}), FormatError);
  EXPECT_THROW(Format(Inv(), "{0:Q}", {1}), FormatError);
  // The hh format fits a date but is not accepted for a TimeSpan.
  EXPECT_THROW(Format(Inv(), "{0:hh}", {TimeSpan()}), FormatError);
}

}  // namespace
}  // namespace platform::core
