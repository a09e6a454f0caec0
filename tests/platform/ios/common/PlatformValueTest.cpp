/*
 * Pins down how a platform value answers integer queries, describes itself and passes through
 * JSON. Tables of literals are parsed or built, queried, then written with SerializeJson and
 * compared with what came in. The number tests share one idea: a number that a double cannot
 * reproduce keeps its original text beside the nearest double, so queries use the double while
 * writing and describing use the text. Where the spelling may change, the comparison is made on
 * exact decimal values instead of strings.
 */
#include "platform/ios/common/PlatformValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Error.h"
#include "platform/core/ExactDecimal.h"
#include "platform/ios/common/PlatformJson.h"

namespace platform::ios {
namespace {

TEST(PlatformValueTest, IntegerQueriesAnswerForNumbersAndTextsOnly) {
  struct Case {
    const char* name;
    PlatformValue value;
    // An empty optional means the value does not respond to integer queries at all, which differs
    // from text without digits, which answers 0.
    std::optional<int32_t> intValue;
    std::optional<int64_t> longValue;
  };
  // Integers and texts narrow differently. 4294967297 is 2^32 + 1, so its low 32 bits give 1,
  // while the text "99999999999" is clamped to INT32_MAX. Doubles drop their fraction toward zero,
  // so -3.9 gives -3, and clamp when out of range.
  const Case cases[] = {
      {"integer", PlatformValue(42), 42, 42},
      {"negative", PlatformValue(-7), -7, -7},
      {"wide integer keeps low bits", PlatformValue(int64_t{4294967297}), 1, 4294967297},
      {"double truncates", PlatformValue(3.9), 3, 3},
      {"negative double", PlatformValue(-3.9), -3, -3},
      {"huge double clamps", PlatformValue(1e300), INT32_MAX, INT64_MAX},
      {"digit text", PlatformValue("4"), 4, 4},
      {"white space and sign", PlatformValue(" \t-12abc"), -12, -12},
      {"plus sign", PlatformValue("+5"), 5, 5},
      {"no digits", PlatformValue("abc"), 0, 0},
      {"empty text", PlatformValue(""), 0, 0},
      {"text past 32 bits saturates", PlatformValue("99999999999"), INT32_MAX, 99999999999},
      {"text past 64 bits saturates", PlatformValue("-99999999999999999999"), INT32_MIN, INT64_MIN},
      {"null", PlatformValue(nullptr), std::nullopt, std::nullopt},
      {"bool", PlatformValue(true), std::nullopt, std::nullopt},
      {"dictionary", PlatformValue(PlatformDictionary{{"count", 1}}), std::nullopt, std::nullopt},
      {"array", PlatformValue(PlatformArray{1, 2}), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // Callers may ask first and then read, so the answer here has to agree with whether IntValue
    // holds a number.
    EXPECT_EQ(c.value.RespondsToIntegerValue(), c.intValue.has_value()) << c.name;
    EXPECT_EQ(c.value.IntValue(), c.intValue) << c.name;
    EXPECT_EQ(c.value.LongLongValue(), c.longValue) << c.name;
  }
}

TEST(PlatformValueTest, DescribesEveryKind) {
  struct Case {
    PlatformValue value;
    const char* expected;
  };
  // Text is quoted only inside a container and only where needed: "a b" gains quotes there, x1
  // does not, and top-level text stays bare. Each nested level indents by four more spaces.
  const Case cases[] = {
      {PlatformValue("plain text"), "plain text"},
      {PlatformValue(12), "12"},
      {PlatformValue(1.5), "1.5"},
      {PlatformValue(2.0), "2"},
      {PlatformValue(true), "1"},
      {PlatformValue(false), "0"},
      {PlatformValue(nullptr), "<null>"},
      {PlatformValue(PlatformArray{}), "(\n)"},
      {PlatformValue(PlatformArray{1, "a b"}), "(\n    1,\n    \"a b\"\n)"},
      {PlatformValue(PlatformDictionary{{"id", "x1"}, {"list", PlatformArray{true}}}),
       "{\n    id = x1;\n    list = (\n        1\n    );\n}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.Description(), c.expected);
}

TEST(PlatformValueTest, JsonKeepsKindsAndMemberOrder) {
  const std::optional<PlatformValue> push = ParseJson(
      R"({"z": 1, "a": "t", "m": 2.5, "n": null, "b": false, "big": 18446744073709551615,)"
      R"( "list": [1, {"k": "v"}]})");
  // The lines below dereference the dictionary, so the test must stop here if parsing failed.
  ASSERT_TRUE(push && push->IsDictionary());
  std::vector<std::string> keys;
  for (const auto& [key, value] : *push->AsDictionary()) keys.push_back(key);
  // Members come back in the order written, not sorted.
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "n", "b", "big", "list"}));
  const PlatformDictionary& object = *push->AsDictionary();
  EXPECT_EQ(object.Find("z")->Kind(), PlatformValueKind::Integer);
  EXPECT_EQ(object.Find("m")->Kind(), PlatformValueKind::Double);
  EXPECT_TRUE(object.Find("n")->IsNull());
  // 18446744073709551615 is 2^64 - 1, above INT64_MAX, so the kind is Double and the digits
  // survive only in the unbounded number's text.
  EXPECT_EQ(object.Find("big")->Kind(), PlatformValueKind::Double);
  ASSERT_TRUE(object.Find("big")->AsUnboundedNumber());
  EXPECT_EQ(object.Find("big")->AsUnboundedNumber()->Text, "18446744073709551615");
  EXPECT_EQ(ParseJson(SerializeJson(*push)), push);

  // Malformed text gives an empty optional, not an exception.
  EXPECT_EQ(ParseJson("{not json"), std::nullopt);
  EXPECT_EQ(ParseJson("[1]")->Kind(), PlatformValueKind::Array);
}

// An integer no 64-bit integer holds keeps its text, is written and described as it came, and
// reads as its nearest double, so that the integer queries clamp.
TEST(PlatformValueTest, AnIntegerBeyond64BitsKeepsItsDigits) {
  struct Case {
    const char* text;
    double nearest;
    int64_t longValue;
    int32_t intValue;
  };
  // The first and last cases lie one step outside the signed range: 9223372036854775808 is
  // INT64_MAX + 1, and -9223372036854775809 is INT64_MIN - 1. The sign decides which limit the
  // queries clamp to.
  const Case cases[] = {
      {"9223372036854775808", 9223372036854775808.0, INT64_MAX, INT32_MAX},
      {"18446744073709551615", 18446744073709551615.0, INT64_MAX, INT32_MAX},
      {"123456789012345678901234", 123456789012345678901234.0, INT64_MAX, INT32_MAX},
      {"-9223372036854775809", -9223372036854775809.0, INT64_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    const PlatformValue value = *ParseJson(c.text);
    EXPECT_EQ(value.Kind(), PlatformValueKind::Double) << c.text;
    EXPECT_EQ(value.AsDouble(), c.nearest) << c.text;
    EXPECT_EQ(value.LongLongValue(), c.longValue) << c.text;
    EXPECT_EQ(value.IntValue(), c.intValue) << c.text;
    EXPECT_EQ(value.Description(), c.text);
    EXPECT_EQ(SerializeJson(value), c.text);
    // The same digits are written again inside an object and an array, since a number must not
    // lose its text when it is nested.
    EXPECT_EQ(SerializeJson(*ParseJson(std::string("{\"ids\":[") + c.text + "]}")),
              std::string("{\"ids\":[") + c.text + "]}");
  }
  // Within 64 bits an integer stays one.
  for (const char* text : {"9223372036854775807", "-9223372036854775808", "-0"}) {
    EXPECT_EQ(ParseJson(text)->Kind(), PlatformValueKind::Integer) << text;
  }
  // The library's value holds the unsigned ones exactly.
  EXPECT_EQ(FromJson(boost::json::value(uint64_t{18446744073709551615u})),
            *ParseJson("18446744073709551615"));
}

// A number with a fraction or an exponent stays a double only when the double is that number
// and writes as it; any other keeps its text. Written or described, every finite number is the
// value that came, and reads as its nearest double.
TEST(PlatformValueTest, EveryFiniteNumberIsWrittenAsTheValueThatCame) {
  struct Case {
    const char* text;
    double nearest;
    // True when the value must carry its original text because the double alone would not
    // reproduce the number.
    bool kept;
  };
  // 2.5 is exact in binary and needs no text. 0.1 is not, so its text is kept even though the
  // double would print as 0.1. 9007199254740993.0 is 2^53 + 1, which rounds to 9007199254740992 as
  // a double, so writing the double would change the value.
  const Case cases[] = {
      {"2.5", 2.5, false},
      {"-0.0", -0.0, false},
      {"1e2", 100.0, false},
      {"-1.5E-3", -0.0015, true},
      {"0.1", 0.1, true},
      {"0.10000000000000001", 0.1, true},
      {"9007199254740993.0", 9007199254740992.0, true},
      {"18446744073709551615e0", 18446744073709551616.0, true},
      // Doubles that hold these exactly write as other decimals.
      {"18446744073709551616e0", 18446744073709551616.0, true},
      {"72057594037927936.0", 72057594037927936.0, true},
      {"4.9e-324", std::numeric_limits<double>::denorm_min(), true},
      {"1e-400", 0.0, true},
      {"-1e-400", -0.0, true},
      {"1e-999999999", 0.0, true},
      {"1.7976931348623156e308", std::nextafter(std::numeric_limits<double>::max(), 0.0), true},
  };
  // Spelling may change on the way through, as 1e2 and 100 are the same number, so both sides are
  // compared as exact decimals.
  const auto equal = [](const std::string& written, const char* text) {
    return core::ExactDecimal::OfJsonNumber(written) == core::ExactDecimal::OfJsonNumber(text);
  };
  for (const Case& c : cases) {
    const PlatformValue value = *ParseJson(c.text);
    EXPECT_EQ(value.AsUnboundedNumber() != nullptr, c.kept) << c.text;
    EXPECT_EQ(value.Kind(), PlatformValueKind::Double) << c.text;
    EXPECT_EQ(value.AsDouble(), c.nearest) << c.text;
    // -0.0 compares equal to 0.0, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(*value.AsDouble()), std::signbit(c.nearest)) << c.text;
    EXPECT_TRUE(equal(SerializeJson(value), c.text))
        << c.text << " written " << SerializeJson(value);
    EXPECT_TRUE(equal(value.Description(), c.text))
        << c.text << " described " << value.Description();
    const std::string nested = SerializeJson(*ParseJson(std::string("{\"ids\":[") + c.text + "]}"));
    // Guards the cut below: the opening part is 8 characters long and the closing part 2, hence
    // the 10 taken off the length.
    ASSERT_TRUE(nested.starts_with("{\"ids\":[") && nested.ends_with("]}")) << nested;
    EXPECT_TRUE(equal(nested.substr(8, nested.size() - 10), c.text)) << c.text << " in " << nested;
  }
}

// A number beyond the range of a double reads as infinite and keeps its text, which JSON is
// written with; no other number that is not finite can be written.
TEST(PlatformValueTest, ANumberNoDoubleHoldsIsWrittenAsItCame) {
  const PlatformValue push = *ParseJson(R"({"ids": [7001, 4E487, -1e400, 7003], "extra": 1E400})");
  // A reference into push, which has to outlive it. Index 1 is 4E487.
  const PlatformValue& large = (*push.AsDictionary()->Find("ids")->AsArray())[1];
  EXPECT_EQ(large.Kind(), PlatformValueKind::Double);
  EXPECT_EQ(large.AsDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(large.LongLongValue(), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(push.AsDictionary()->Find("extra")->IntValue(), std::numeric_limits<int32_t>::max());
  // Out-of-range numbers come out letter for letter, including the case of the exponent sign; only
  // the white space between members goes.
  EXPECT_EQ(SerializeJson(push), R"({"ids":[7001,4E487,-1e400,7003],"extra":1E400})");
  EXPECT_EQ(ParseJson(SerializeJson(push)), push);
  EXPECT_EQ(SerializeJson(*ParseJson("-4E487")), "-4E487");
  // 4E48 is within the range of a double but not exactly representable, so it too keeps its text.
  EXPECT_EQ(SerializeJson(*ParseJson(R"({"ids": [7001, 4E48, 7003]})")),
            R"({"ids":[7001,4E48,7003]})");

  // These are built from doubles and have no text to fall back on. The infinity sits inside an
  // array to show that nested values are checked as well.
  for (const PlatformValue& value :
       {PlatformValue(std::numeric_limits<double>::quiet_NaN()),
        PlatformValue(PlatformArray{1, -std::numeric_limits<double>::infinity()})}) {
    EXPECT_THROW(SerializeJson(value), core::FormatError) << value.Description();
  }
}

}  // namespace
}  // namespace platform::ios
