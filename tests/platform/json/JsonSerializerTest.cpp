/*
 * Checks what JsonSerializer writes and reads for records described with Boost.Describe: the text
 * form of each kind of value, naming, missing and null members, ranges, and the errors with their
 * paths. The records at the top carry different options through RecordOptionsOf, which the
 * serializer combines with its JsonSettings. The fixture fixes the local time zone at two hours
 * ahead of universal time, and the expected date texts rest on that. Several tests write, read and
 * write again, since stored text must keep its meaning.
 */
#include "platform/json/JsonSerializer.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/ExactDecimal.h"
#include "platform/core/NearestDouble.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/json/JsonError.h"

namespace platform::json::test {

enum class Level { Fallback = 0, Active = 1, Closed = 2 };
BOOST_DESCRIBE_ENUM(Level, Fallback, Active, Closed)

struct Child {
  int32_t Id = 0;
  std::string Label;
  bool operator==(const Child&) const = default;
};
BOOST_DESCRIBE_STRUCT(Child, (), (Id, Label))

struct EveryKind {
  int32_t Small = 0;
  int64_t Large = 0;
  double Ratio = 0;
  bool Flag = false;
  std::string Text;
  std::optional<double> MaybeRatio;
  std::optional<core::DateTime> MaybeWhen;
  std::vector<int64_t> Ids;
  std::vector<Child> Children;
  Child Single;
  Level State = Level::Fallback;
  core::DateTime When;
  core::DateTimeOffset Stamp;
  core::TimeSpan Span;
  std::map<std::string, std::string> Labels;
  bool operator==(const EveryKind&) const = default;
};
// The serializer knows a record by this list, and the order here is the order written. A new
// member must be added here as well, or it is left out of the JSON and the round trip no longer
// covers it.
BOOST_DESCRIBE_STRUCT(EveryKind, (),
                      (Small, Large, Ratio, Flag, Text, MaybeRatio, MaybeWhen, Ids, Children,
                       Single, State, When, Stamp, Span, Labels))

struct Settings {
  std::optional<std::string> SoundName;
  // A default other than zero, so that a member missing from the text can be seen to keep it.
  int32_t Volume = 5;
};
BOOST_DESCRIBE_STRUCT(Settings, (), (SoundName, Volume))
inline RecordOptions RecordOptionsOf(std::type_identity<Settings>) {
  return {.Members = {{"SoundName", {.JsonName = "sound"}}}};
}

// Others collects the JSON members that match none of the described ones. Cached is ignored in
// both directions, so a JSON member of that name counts as unmapped and lands in Others.
struct TokenReply {
  std::string AccessToken;
  int32_t ExpiresIn = 0;
  std::string Cached;
  UnmappedMembers Others;
};
BOOST_DESCRIBE_STRUCT(TokenReply, (), (AccessToken, ExpiresIn, Cached, Others))
inline RecordOptions RecordOptionsOf(std::type_identity<TokenReply>) {
  return {.Members = {{"AccessToken", {.JsonName = "access_token"}},
                      {"ExpiresIn", {.JsonName = "expires_in"}},
                      {"Cached", {.Ignored = true}}}};
}

struct ServerNamed {
  int32_t EntityNumber = 0;
  bool IsOpen = false;
};
BOOST_DESCRIBE_STRUCT(ServerNamed, (), (EntityNumber, IsOpen))
inline RecordOptions RecordOptionsOf(std::type_identity<ServerNamed>) {
  // A naming policy set on the record applies even when the serializer uses its default one.
  return {.Naming = NamingPolicy::AsDeclared};
}

// A device-made row: its key never travels, its list must.
struct Upload {
  int64_t Id = 0;
  std::vector<Child> Items;
  int32_t Count = 0;
};
BOOST_DESCRIBE_STRUCT(Upload, (), (Id, Items, Count))
inline RecordOptions RecordOptionsOf(std::type_identity<Upload>) {
  // ColumnOnly keeps Id out of the written text and leaves it untouched on reading. Required makes
  // a missing list an error, where other members would keep their defaults.
  return {.Members = {{"Id", {.ColumnOnly = true}}, {"Items", {.Required = true}}}};
}

class JsonSerializerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed zone makes the expected texts the same on machines in different zones.
    core::SetLocalTimeZone(core::TimeZone::Fixed(core::TimeSpan(0, 2, 0, 0)));
  }
  // Takes back the zone from SetUp, so that it does not stay set for tests outside this fixture.
  void TearDown() override { core::SetLocalTimeZone(nullptr); }

  static EveryKind Sample() {
    EveryKind value;
    // The lowest 32-bit value, written as a subtraction because 2147483648 does not fit in an int,
    // so its negation would not be an int literal.
    value.Small = -2147483647 - 1;
    // 2 to the power 53 plus 1 is the first positive integer that no double holds; it survives
    // only if no step goes through a double.
    value.Large = (int64_t{1} << 53) + 1;
    value.Ratio = 0.1;
    value.Flag = true;
    value.Text = "Grüße \"quoted\"\n";
    value.MaybeRatio = 1.0 / 3.0;
    value.Ids = {1, -2, INT64_MAX};
    value.Children = {{1, "a"}, {2, "b"}};
    value.Single = {7, "single"};
    value.State = Level::Closed;
    // A tick is 100 nanoseconds, so 1234567 ticks fill all seven decimals of the second.
    value.When = core::DateTime(core::DateTime(2024, 3, 31, 1, 2, 3).Ticks() + 1234567,
                                core::DateTimeKind::Utc);
    value.Stamp = core::DateTimeOffset(core::DateTime(2023, 12, 31, 23, 59, 59),
                                       -core::TimeSpan(0, 5, 30, 0));
    // Seven ticks put a digit in the last decimal place, and the minus sign covers the whole span,
    // days included.
    value.Span = -core::TimeSpan(core::TimeSpan(3, 4, 5, 6).Ticks() + 7);
    value.Labels = {{"b", "2"}, {"a", "1"}};
    return value;
  }

  JsonSerializer serializer_;
};

TEST_F(JsonSerializerTest, EveryMemberKindRoundTripsUnchanged) {
  EveryKind value = Sample();
  EXPECT_EQ(serializer_.Deserialize<EveryKind>(serializer_.Serialize(value)), value);
  // Swaps which optional is filled: the first pass had MaybeRatio set and MaybeWhen empty, so
  // together both are tried with and without a value.
  value.MaybeRatio.reset();
  value.MaybeWhen = value.When.AddDays(-1);
  EXPECT_EQ(serializer_.Deserialize<EveryKind>(serializer_.Serialize(value)), value);
}

TEST_F(JsonSerializerTest, WritesEachKindInItsTextForm) {
  const auto json = serializer_.ToJson(Sample()).as_object();
  EXPECT_EQ(json.at("large").as_int64(), 9007199254740993);
  EXPECT_EQ(json.at("maybeWhen"), nullptr);
  EXPECT_EQ(json.at("state"), "Closed");
  // 01:02:03 universal time is written as local time with its offset, hence 03:02:03 at +02:00.
  // The stamp below keeps the offset it was made with.
  EXPECT_EQ(json.at("when"), "2024-03-31T03:02:03.1234567+02:00");
  EXPECT_EQ(json.at("stamp"), "2023-12-31T23:59:59.0000000-05:30");
  EXPECT_EQ(json.at("span"), "-3.04:05:06.0000007");
  // Labels was filled with b first; std::map orders its keys, so a comes first in the text.
  EXPECT_EQ(WriteJson(json.at("labels")), R"({"a":"1","b":"2"})");
  EXPECT_EQ(WriteJson(json.at("children")), R"([{"id":1,"label":"a"},{"id":2,"label":"b"}])");
  EXPECT_EQ(serializer_.Serialize("literal"), "\"literal\"");
}

TEST_F(JsonSerializerTest, ReadsUnknownMissingAndNullMembersByTheRules) {
  // An unknown member is skipped with all it contains, null empties an optional, and the absent
  // volume keeps its default of 5.
  const auto value = serializer_.Deserialize<Settings>(R"({"unknown":{"x":[1]},"sound":null})");
  EXPECT_FALSE(value.SoundName.has_value());
  EXPECT_EQ(value.Volume, 5);

  struct Case {
    const char* text;
    const char* fragment;
  };
  // Nothing is converted silently: null is refused for a plain member, "5" is not taken as a
  // number, and 1.5 is not cut to 1.
  for (const auto& [text, fragment] :
       std::initializer_list<Case>{{R"({"volume":null})", "null at $.volume"},
                                   {R"({"volume":"5"})", "is a string, expected an integer"},
                                   {R"({"volume":1.5})", "expected an integer"},
                                   {R"({"sound":3})", "$.sound"},
                                   {R"([])", "expected an object"}}) {
    try {
      serializer_.Deserialize<Settings>(text);
      ADD_FAILURE() << text;
    } catch (const JsonError& error) {
      EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << error.what();
    }
  }
}

TEST_F(JsonSerializerTest, FindsMembersInAnyOrderAndTakesTheLastOfARepeatedName) {
  // The texts have the declared order, the reverse, unknown members in between with flag repeated,
  // and small repeated. The reader may look for the next declared member first, but must not
  // depend on finding it there.
  const char* texts[] = {
      R"({"small":1,"large":2,"flag":true,"text":"t"})",
      R"({"text":"t","flag":true,"large":2,"small":1})",
      R"({"x":0,"small":1,"y":[],"flag":false,"large":2,"text":"t","flag":true})",
      R"({"small":5,"large":2,"small":1,"flag":true,"text":"t"})",
  };
  for (const char* text : texts) {
    const auto value = serializer_.Deserialize<EveryKind>(text);
    EXPECT_EQ(value.Small, 1) << text;
    EXPECT_EQ(value.Large, 2) << text;
    EXPECT_TRUE(value.Flag) << text;
    EXPECT_EQ(value.Text, "t") << text;
  }
}

TEST_F(JsonSerializerTest, RequiredMembersMustBeThereAndColumnOnlyMembersNeverTravel) {
  EXPECT_EQ(serializer_.Serialize(Upload{5, {{1, "a"}}, 2}),
            R"({"items":[{"id":1,"label":"a"}],"count":2})");
  // The 9 in the text is passed over, so Id keeps its 0.
  const auto read = serializer_.Deserialize<Upload>(R"({"id":9,"items":[],"count":3})");
  EXPECT_EQ(read.Id, 0);
  EXPECT_EQ(read.Count, 3);

  struct Case {
    const char* text;
    const char* fragment;
  };
  // In the first text the element at index 0 is complete, so the path must name index 1. A
  // required member that is null counts as present and fails with the message for null instead.
  for (const auto& [text, fragment] : std::initializer_list<Case>{
           {R"([{"items":[]},{"count":1}])", "at $[1] lacks its required member \"items\""},
           {R"([{"items":null}])", "null at $[0].items"}}) {
    try {
      serializer_.Deserialize<std::vector<Upload>>(text);
      ADD_FAILURE() << text;
    } catch (const JsonError& error) {
      EXPECT_NE(std::string(error.what()).find(fragment), std::string::npos) << error.what();
    }
  }
}

TEST_F(JsonSerializerTest, NumbersOutsideTheMemberRangeOverflow) {
  // One above the 32-bit maximum, then one above the 64-bit maximum, then one below the 32-bit
  // minimum inside a nested list. The value is refused, not wrapped.
  EXPECT_THROW(serializer_.Deserialize<Settings>(R"({"volume":2147483648})"), core::OverflowError);
  EXPECT_THROW(serializer_.Deserialize<int64_t>("9223372036854775808"), core::OverflowError);
  EXPECT_THROW(serializer_.Deserialize<EveryKind>(R"({"children":[{"id":-2147483649}]})"),
               core::OverflowError);
  EXPECT_EQ(serializer_.Deserialize<int32_t>("-2147483648"), INT32_MIN);
  // A double member rounds instead of overflowing: 9007199254740993 lies halfway between two
  // doubles and goes to the even one, 9007199254740992.
  EXPECT_EQ(serializer_.Deserialize<double>("9007199254740993"), 9007199254740992.0);
}

// An integer that no 64-bit integer holds is still an integer, too wide for any member; a number
// with an exponent or a fraction is none.
TEST_F(JsonSerializerTest, AnIntegerBeyond64BitsOverflowsAndANumberWithAFractionMismatches) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  // 18446744073709551616 is 2 to the power 64, so an unsigned 64-bit integer cannot hold it
  // either. 1e20 is a whole number in value, but its exponent makes it a mismatch rather than an
  // overflow. Enumerations are measured against 32 bits.
  for (const auto& [text, message] : std::initializer_list<Case>{
           {R"({"volume":18446744073709551616})",
            "JSON number at $.volume does not fit in 32 bits."},
           {R"({"large":-9223372036854775809})", "JSON number at $.large does not fit in 64 bits."},
           {R"({"state":123456789012345678901234})",
            "JSON number at $.state does not fit in 32 bits."},
           {R"({"large":1e20})",
            "JSON value at $.large is a number with a fraction, expected an integer."},
           {R"({"state":1E20})",
            "JSON value at $.state is a number with a fraction, expected an enumeration member."},
       }) {
    try {
      // Index 2 is the first letter of the member name, after the brace and the quote. Volume
      // belongs to Settings; large and state belong to EveryKind.
      text[2] == 'v' ? static_cast<void>(serializer_.Deserialize<Settings>(text))
                     : static_cast<void>(serializer_.Deserialize<EveryKind>(text));
      ADD_FAILURE() << text;
    } catch (const JsonError& error) {
      // The wording tells the two failures apart: a mismatch speaks of a fraction, an overflow of
      // a width in bits.
      EXPECT_EQ(error.Message(), message) << text;
    } catch (const core::OverflowError& error) {
      EXPECT_EQ(error.Message(), message) << text;
    }
  }
}

TEST_F(JsonSerializerTest, NamesMembersByPolicyRecordAndMember) {
  EXPECT_EQ(serializer_.Serialize(Settings{"bell.caf", 3}), R"({"sound":"bell.caf","volume":3})");
  EXPECT_EQ(serializer_.Serialize(ServerNamed{4, true}), R"({"EntityNumber":4,"IsOpen":true})");
  const JsonSerializer asDeclared(JsonSettings{.Naming = NamingPolicy::AsDeclared});
  EXPECT_EQ(asDeclared.Serialize(Child{1, "x"}), R"({"Id":1,"Label":"x"})");
  // Under this policy the name must match exactly, so "id" is unknown to Child and Id stays 0.
  EXPECT_EQ(asDeclared.Deserialize<Child>(R"({"id":1,"Label":"x"})"), (Child{0, "x"}));
  // The name given to a single member wins over the serializer's policy, so SoundName is still
  // "sound", while Volume follows the policy.
  EXPECT_EQ(asDeclared.Serialize(Settings{}), R"({"sound":null,"Volume":5})");
}

TEST_F(JsonSerializerTest, KeepsUnmappedMembersAndWritesThemBackUnchanged) {
  const std::string text =
      R"({"access_token":"abc","scope":"all","expires_in":3600,"nested":{"k":[1,2.5,null]},"Cached":"c"})";
  const auto reply = serializer_.Deserialize<TokenReply>(text);
  EXPECT_EQ(reply.AccessToken, "abc");
  EXPECT_EQ(reply.ExpiresIn, 3600);
  EXPECT_TRUE(reply.Cached.empty());
  // These are scope, nested and Cached; the last is here because its record member is ignored.
  EXPECT_EQ(reply.Others.Texts.size(), 3u);
  // Described members come first in their order, then the unmapped ones in the order they arrived.
  // 2.5 is rewritten as 2.5E0, which is the same number.
  EXPECT_EQ(
      serializer_.Serialize(reply),
      R"({"access_token":"abc","expires_in":3600,"scope":"all","nested":{"k":[1,2.5E0,null]},"Cached":"c"})");
  EXPECT_EQ(serializer_.Deserialize<TokenReply>(serializer_.Serialize(reply)).Others, reply.Others);
}

// A reply is stored as it came: every number of its unmapped members written back is the number
// that came, as an exact decimal, where no double holds it too; a double's form may change.
TEST_F(JsonSerializerTest, WritesEveryUnmappedNumberBackAsTheNumberThatCame) {
  // The fixture's strings hold no digit, so its number tokens are found by pattern.
  const auto numbers = [](const std::string& text) {
    // The pattern takes an optional sign, fraction and exponent, so that a number is found as one
    // piece.
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    std::vector<std::string> found;
    for (auto at = std::sregex_iterator(text.begin(), text.end(), number);
         at != std::sregex_iterator(); ++at) {
      found.push_back(at->str());
    }
    return found;
  };
  // The first two lose digits in a double, 1e-400 would fall to zero and 1E400 would exceed its
  // range. 18446744073709551615 is the largest unsigned 64-bit integer.
  for (const char* n : {"9007199254740993.0", "0.10000000000000001", "123456789012345678901234",
                        "1e-400", "1E400", "-0", "1", "2.5", "1e2", "18446744073709551615"}) {
    // Puts the number directly in the record, in an object, in a list and in an object inside that
    // list, because nested values are stored as part of an unmapped member too.
    const std::string text = std::string(R"({"access_token":"a","n":)") + n + R"(,"o":{"m":)" + n +
                             R"(},"l":[1,)" + n + R"(,"text",true,null,{"k":)" + n + "}]}";
    const auto reply = serializer_.Deserialize<TokenReply>(text);
    std::string written;
    EXPECT_NO_THROW(written = serializer_.Serialize(reply)) << n;
    const std::vector<std::string> came = numbers(text);
    const std::vector<std::string> stored = numbers(written);
    ASSERT_EQ(stored.size(), came.size() + 1) << written;  // and expires_in
    for (std::size_t i = 0; i < came.size(); ++i) {
      // expires_in is absent from the text, yet is written as 0 ahead of the unmapped members, so
      // each stored number sits one place later than the one it came from.
      EXPECT_TRUE(core::ExactDecimal::OfJsonNumber(stored[i + 1]) ==
                  core::ExactDecimal::OfJsonNumber(came[i]))
          << came[i] << " written as " << stored[i + 1];
    }
    EXPECT_TRUE(written.find(R"("text",true,null,{"k":)") != std::string::npos) << written;
    // Read again, the stored text is the same, and the tree agrees where a double holds the number.
    EXPECT_EQ(serializer_.Serialize(serializer_.Deserialize<TokenReply>(written)), written);
    // Reading from a parsed tree can match the reading from text just where the double loses
    // nothing; for 1e-400 the tree no longer has the number.
    if (core::ExactDouble(n)) {
      EXPECT_EQ(serializer_.FromJson<TokenReply>(ParseJson(text)).Others, reply.Others) << n;
    }
  }
}

// The parser's own doubles are off by a unit in the last place for some texts, shortest ones
// among them: read and written again, a server's number would change. Each literal below is the
// double nearest its text.
TEST_F(JsonSerializerTest, ReadsEveryNumberAsTheDoubleNearestItsText) {
  struct Case {
    const char* text;
    double nearest;
  };
  // The second text is close to the largest finite double, and the third lies just below the
  // smallest normal one, where rounding is easy to get wrong.
  const Case cases[] = {
      {"508770.60830571596", 508770.60830571596},
      {"1.7976931348623156e308", 1.7976931348623156e308},
      {"2.2250738585072011e-308", 2.2250738585072011e-308},
      {"1.010193770433731331e+175", 1.010193770433731331e+175},
      {"0.1", 0.1},
  };
  for (const Case& c : cases) {
    const std::string list = std::string("[") + c.text + "]";
    EXPECT_EQ(serializer_.Deserialize<double>(c.text), c.nearest) << c.text;
    // The same number is read as a list element, as a generic JSON value, as an unmapped member
    // and after being written, since each of these could take its own way through the parser.
    EXPECT_EQ(serializer_.Deserialize<std::vector<double>>(list), std::vector{c.nearest}) << c.text;
    EXPECT_EQ(serializer_.Deserialize<boost::json::value>(c.text), boost::json::value(c.nearest))
        << c.text;
    const auto reply = serializer_.Deserialize<TokenReply>(std::string(R"({"n":)") + c.text + "}");
    EXPECT_EQ(reply.Others.Values().at("n"), boost::json::value(c.nearest)) << c.text;
    EXPECT_EQ(serializer_.Deserialize<double>(serializer_.Serialize(c.nearest)), c.nearest)
        << c.text;
  }
}

TEST_F(JsonSerializerTest, ReadsDatesInEveryZoneFormAsUniversal) {
  const core::DateTime noonUtc(2024, 6, 1, 12, 0, 0, 0, core::DateTimeKind::Utc);
  // Texts without a zone are read as local time, so 14:00 is noon universal time under the
  // fixture's +02:00. Those with a zone are moved by it: 07:00 at -0500 and 13:00 at +01 are noon
  // as well. The form with slashes puts the month first.
  for (const char* text : {"\"2024-06-01T14:00:00\"", "\"2024-06-01 14:00\"",
                           "\"2024-06-01T12:00:00Z\"", "\"2024-06-01T12:00:00.0000000+00:00\"",
                           "\"2024-06-01T07:00:00-0500\"", "\"2024-06-01T14:00:00.000+02:00\"",
                           "\"06/01/2024 14:00:00\"", "\"2024-06-01T13:00+01\""}) {
    const auto when = serializer_.Deserialize<core::DateTime>(text);
    EXPECT_EQ(when, noonUtc) << text;
    // Checked separately, because equality does not look at the kind: the comparison below passes
    // against a date built without one.
    EXPECT_EQ(when.Kind(), core::DateTimeKind::Utc) << text;
  }
  // A date alone is local midnight, which is 22:00 of the day before in universal time.
  EXPECT_EQ(serializer_.Deserialize<core::DateTime>("\"2024-06-01\""),
            core::DateTime(2024, 5, 31, 22, 0, 0));
  // Besides impossible dates and hours, an offset of 15 hours is refused, and so is a moment that
  // conversion moves before year 1. Numbers and null are no date texts.
  for (const char* text :
       {"\"2024-02-30T00:00:00\"", "\"2024-06-01T24:00:00\"", "\"2024-06-01T12:00:00+15:00\"",
        "\"yesterday\"", "\"0001-01-01T00:00:00+01:00\"", "637000000000000000", "null"}) {
    EXPECT_THROW(serializer_.Deserialize<core::DateTime>(text), JsonError) << text;
  }
}

TEST_F(JsonSerializerTest, WritesUnspecifiedAndLocalDatesAsTheirLocalTime) {
  const core::DateTime clock(2024, 1, 15, 8, 30, 0);
  // A date of unspecified kind is taken as universal time, so 08:30 becomes 10:30 at +02:00.
  // Marked as local, the same clock time is written unchanged.
  EXPECT_EQ(serializer_.Serialize(clock), "\"2024-01-15T10:30:00.0000000+02:00\"");
  EXPECT_EQ(serializer_.Serialize(core::DateTime::SpecifyKind(clock, core::DateTimeKind::Local)),
            "\"2024-01-15T08:30:00.0000000+02:00\"");
}

TEST_F(JsonSerializerTest, ReadsTimeSpanTexts) {
  struct Case {
    const char* text;
    int64_t ticks;
  };
  // The ticks are 100 nanoseconds: .2 is two tenths of a second, or 2,000,000 ticks. 10675198 days
  // is close to the most that 64 bits of ticks can hold.
  for (const auto& [text, ticks] : std::initializer_list<Case>{
           {"\"00:00:00\"", 0},
           {"\"00:00:00.2\"", 2'000'000},
           {"\"1.02:03:04.0000005\"", core::TimeSpan(1, 2, 3, 4).Ticks() + 5},
           {"\"-00:05:00\"", -core::TimeSpan(0, 0, 5, 0).Ticks()},
           {"\"10675198.00:00:00\"", 10675198 * core::TimeSpan::TicksPerDay}}) {
    EXPECT_EQ(serializer_.Deserialize<core::TimeSpan>(text).Ticks(), ticks) << text;
  }
  // Hours need two digits and stay below 24, as longer spans use the day part. A point needs one
  // to seven digits after it, a sign may stand only at the front, and 99999999 days overflow the
  // ticks.
  for (const char* text :
       {"\"24:00:00\"", "\"1:00:00\"", "\"00:60:00\"", "\"00:00:00.\"", "\"00:00:00.12345678\"",
        "\"99999999.00:00:00\"", "\"-+1:00:00\"", "\"00:-1:00\"", "300"}) {
    EXPECT_THROW(serializer_.Deserialize<core::TimeSpan>(text), JsonError) << text;
  }
}

TEST_F(JsonSerializerTest, ReadsEnumsByNameAnyCaseOrNumberAndKeepsValuesWithoutMember) {
  EXPECT_EQ(serializer_.Deserialize<Level>("\"ACTIVE\""), Level::Active);
  EXPECT_EQ(serializer_.Deserialize<Level>("2"), Level::Closed);
  // A value without a member is written as its number in quotes and read back the same way, so it
  // is not lost between program versions that know different members.
  EXPECT_EQ(serializer_.Serialize(static_cast<Level>(7)), "\"7\"");
  EXPECT_EQ(serializer_.Deserialize<Level>("\"7\""), static_cast<Level>(7));
  EXPECT_EQ(serializer_.Deserialize<std::optional<Level>>("null"), std::nullopt);
  // An unknown name carries no number to keep, so unlike "7" it is an error.
  EXPECT_THROW(serializer_.Deserialize<Level>("\"Opened\""), JsonError);
  EXPECT_THROW(serializer_.Deserialize<Level>("null"), JsonError);
  // 2 to the power 32 would become 0, and so Fallback, if it were cut to 32 bits.
  EXPECT_THROW(serializer_.Deserialize<Level>("4294967296"), core::OverflowError);
}

}  // namespace platform::json::test
