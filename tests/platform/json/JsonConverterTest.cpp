/*
 * Checks how JsonSerializer works with custom converters, set either on one member through
 * RecordOptionsOf or for whole types through JsonSettings. CanConvert claims a declared type, Read
 * turns a token into a core::Value and Write goes the other way. An empty core::Value from Read
 * means "no value": an optional member becomes none, while a plain one makes the read fail.
 * Further tests cover exceptions thrown inside a converter and integers too wide for 64 bits.
 */
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Error.h"
#include "platform/json/IJsonConverter.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/TokenKind.h"

namespace platform::json::test {

// Plain int64 only, as "#" followed by hex digits; anything unreadable is no value.
class HexConverter final : public IJsonConverter {
 public:
  bool CanConvert(const DeclaredType& type) const override { return type.Type == typeid(int64_t); }
  core::Value Read(const boost::json::value& token, const DeclaredType&) const override {
    if (KindOf(token) != TokenKind::String) return {};
    const std::string text = TokenText(token);
    uint64_t number = 0;
    // One character leaves no digits to read. The first character is skipped whatever it is, which
    // is why "x1F" reads as 31 in the tests.
    if (text.size() < 2) return {};
    const auto [end, error] =
        std::from_chars(text.data() + 1, text.data() + text.size(), number, 16);
    // from_chars stops at the first character that is no hex digit and still reports success, so
    // the end must be compared too: "#1z" would otherwise read as 1. More than 64 bits sets the
    // error code.
    if (error != std::errc() || end != text.data() + text.size()) return {};
    // Parsed as unsigned and then cast, so that sixteen f digits give -1; a signed parse would
    // report them as out of range.
    return static_cast<int64_t>(number);
  }
  boost::json::value Write(const core::Value& value) const override {
    // 64 bits need at most 16 hex digits. to_chars writes no terminating zero, so the string is
    // built from the range up to its end pointer.
    char digits[17];
    const auto end =
        std::to_chars(digits, digits + 16, static_cast<uint64_t>(value.As<int64_t>()), 16).ptr;
    return boost::json::value("#" + std::string(digits, end));
  }
};

// Any enumeration, plain or optional: names or numbers, unknown ones to a fallback.
class FallbackEnumConverter final : public IJsonConverter {
 public:
  bool CanConvert(const DeclaredType& type) const override { return type.Enum != nullptr; }
  core::Value Read(const boost::json::value& token, const DeclaredType& type) const override {
    const core::EnumInfo& info = *type.Enum;
    const core::EnumMember* member = nullptr;
    // Just integer and string tokens are looked up. 1.0, true and null leave the member null and
    // take the fallback below.
    if (KindOf(token) == TokenKind::Integer) member = info.FindNumber(token.to_number<int64_t>());
    // The flag makes the lookup ignore case, so "RUNNING" finds Running.
    if (KindOf(token) == TokenKind::String) member = info.FindName(TokenText(token), true);
    if (member != nullptr) return core::Value::FromEnum(info, member->Number);
    // Must come before the fallback: an optional enumeration turns an unknown value into none, not
    // into the default member.
    if (type.IsOptional) return {};
    // The default member if the enumeration names one, otherwise the first declared. For Phase
    // that is Done, although Unknown comes first.
    return core::Value::FromEnum(info, info.DefaultMember().value_or(info.Members()[0].Number));
  }
  boost::json::value Write(const core::Value& value) const override {
    return boost::json::value(value.EnumType()->NameOf(value.EnumNumber()));
  }
};

// Its default member, Done, is neither the first nor the zero one, so a fallback result cannot be
// mistaken for a freshly initialised Phase.
enum class Phase { Unknown = 0, Running = 1, Done = 2 };
BOOST_DESCRIBE_ENUM(Phase, Unknown, Running, Done)
Phase DefaultEnumMember(std::type_identity<Phase>) { return Phase::Done; }

// Three int64 members, of which Id alone has the hex converter; Plain and MaybeId show that the
// option stays with its member.
struct Device {
  int64_t Id = 0;
  int64_t Plain = 0;
  std::optional<int64_t> MaybeId;
  Phase State = Phase::Unknown;
  std::optional<Phase> MaybeState;
  bool operator==(const Device&) const = default;
};
BOOST_DESCRIBE_STRUCT(Device, (), (Id, Plain, MaybeId, State, MaybeState))
inline RecordOptions RecordOptionsOf(std::type_identity<Device>) {
  // Options are keyed by the C++ member name, not by the name written to JSON.
  return {.Members = {{"Id", {.Converter = std::make_shared<HexConverter>()}}}};
}

class JsonConverterTest : public ::testing::Test {
 protected:
  JsonSerializer serializer_{
      JsonSettings{.Converters = {std::make_shared<FallbackEnumConverter>()}}};
};

TEST_F(JsonConverterTest, MemberConverterReadsAndWritesItsOwnForm) {
  const Device device{-1, 31, 255, Phase::Running, std::nullopt};
  const std::string text = serializer_.Serialize(device);
  // -1 becomes sixteen f digits through the unsigned cast, while 31 and 255 stay JSON numbers.
  // State is written by the type converter, and an empty optional as null.
  EXPECT_EQ(
      text,
      R"({"id":"#ffffffffffffffff","plain":31,"maybeId":255,"state":"Running","maybeState":null})");
  EXPECT_EQ(serializer_.Deserialize<Device>(text), device);
  EXPECT_EQ(serializer_.Deserialize<Device>(R"({"id":"x1F"})").Id, 31);
}

TEST_F(JsonConverterTest, NoValueFromAConverterFailsTheReadOfAPlainMember) {
  // Each text makes HexConverter return an empty value: a number and a null are no strings, "#"
  // has no digits, and "#zz" has no hex digit. Id is not optional, so there is nothing to store.
  for (const char* text : {R"({"id":31})", R"({"id":"#"})", R"({"id":null})", R"({"id":"#zz"})"}) {
    EXPECT_THROW(serializer_.Deserialize<Device>(text), JsonError) << text;
  }
}

TEST_F(JsonConverterTest, TypeConverterSeesNullAndUnknownValues) {
  struct Case {
    const char* text;
    Phase state;
    std::optional<Phase> maybeState;
  };
  // Null reaches the converter instead of failing at the plain member, which is why State ends as
  // Done. The number 9 names no member, so the same token gives Done for the plain member and none
  // for the optional one. 1.0 has a fraction part and so is no integer token.
  for (const auto& [text, state, maybeState] : std::initializer_list<Case>{
           {R"({"state":2,"maybeState":1})", Phase::Done, Phase::Running},
           {R"({"state":"RUNNING","maybeState":"done"})", Phase::Running, Phase::Done},
           {R"({"state":9,"maybeState":9})", Phase::Done, std::nullopt},
           {R"({"state":"","maybeState":""})", Phase::Done, std::nullopt},
           {R"({"state":null,"maybeState":null})", Phase::Done, std::nullopt},
           {R"({"state":1.0,"maybeState":true})", Phase::Done, std::nullopt}}) {
    const auto device = serializer_.Deserialize<Device>(text);
    EXPECT_EQ(device.State, state) << text;
    EXPECT_EQ(device.MaybeState, maybeState) << text;
  }
}

// Fails as a converter of server values does for tokens it cannot take.
class FailingConverter final : public IJsonConverter {
 public:
  bool CanConvert(const DeclaredType& type) const override { return type.Type == typeid(int32_t); }
  core::Value Read(const boost::json::value& token, const DeclaredType&) const override {
    // Strings fail one way and all other tokens the other, which lets the test choose the kind of
    // exception by its input.
    if (token.is_string()) throw core::FormatError();
    throw core::OverflowError();
  }
  boost::json::value Write(const core::Value& value) const override { return value.As<int32_t>(); }
};

struct Reading {
  int32_t Count = 0;
};
BOOST_DESCRIBE_STRUCT(Reading, (), (Count))

TEST(JsonConverterFailureTest, AConvertersFailureNamesTheMemberAndKeepsItsKind) {
  const JsonSerializer serializer(
      JsonSettings{.Converters = {std::make_shared<FailingConverter>()}});
  // Returns what was thrown as a pointer, so that the blocks below can rethrow it and catch it by
  // the kind they expect.
  const auto failure = [&](const char* text) -> std::exception_ptr {
    try {
      serializer.Deserialize<std::vector<Reading>>(text);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  };
  try {
    // The empty object reads without trouble, as a missing Count keeps its 0, so the failure
    // belongs to index 1. The FormatError arrives wrapped in a JsonError that carries the path,
    // with the original as its inner exception.
    std::rethrow_exception(failure(R"([{},{"count":"x"}])"));
  } catch (const JsonError& error) {
    EXPECT_NE(error.Message().find("[1].count"), std::string::npos) << error.Message();
    EXPECT_THROW(std::rethrow_exception(error.Inner()), core::FormatError);
  }
  try {
    // An OverflowError stays an OverflowError rather than becoming a JsonError, so callers can
    // still tell it apart; it gains the path and keeps the original inside.
    std::rethrow_exception(failure(R"([{"count":5000000000}])"));
  } catch (const core::OverflowError& error) {
    EXPECT_NE(error.Message().find("[0].count"), std::string::npos) << error.Message();
    EXPECT_THROW(std::rethrow_exception(error.Inner()), core::OverflowError);
  }
}

// Texts as the token's own text; an integer beyond 64 bits by its digits.
class DigitsConverter final : public IJsonConverter {
 public:
  bool CanConvert(const DeclaredType& type) const override {
    return type.Type == typeid(std::string);
  }
  core::Value Read(const boost::json::value& token, const DeclaredType&) const override {
    return TokenText(token);
  }
  core::Value ReadWideInteger(std::string_view digits, const boost::json::value&,
                              const DeclaredType&) const override {
    // The prefix shows in the result that this method ran, not Read.
    return "integer " + std::string(digits);
  }
  boost::json::value Write(const core::Value& value) const override {
    return boost::json::value(value.As<std::string>());
  }
};

struct Labelled {
  std::string Label;
  Phase State = Phase::Unknown;
};
BOOST_DESCRIBE_STRUCT(Labelled, (), (Label, State))

// A converter is told an integer token that no 64-bit integer holds by its digits; one that does
// not tell such integers apart reads the nearest double, as any number with a fraction.
TEST(JsonConverterWideIntegerTest, AConverterSeesAnIntegerBeyond64BitsByItsDigits) {
  // The same token goes to both converters: DigitsConverter overrides ReadWideInteger,
  // FallbackEnumConverter does not and sees a double instead.
  const JsonSerializer serializer(JsonSettings{.Converters = {
                                                   std::make_shared<DigitsConverter>(),
                                                   std::make_shared<FallbackEnumConverter>(),
                                               }});
  struct Case {
    const char* Token;
    const char* Label;
  };
  // -9223372036854775809 is one below the 64-bit minimum and goes by its digits;
  // 9223372036854775807 is the maximum and still goes through Read. An exponent or a fraction
  // makes a token a double, and doubles near 1e20 lie 16384 apart, so the added 0.5 is lost.
  for (const auto& [token, label] :
       std::initializer_list<Case>{{"123456789012345678901234", "integer 123456789012345678901234"},
                                   {"-9223372036854775809", "integer -9223372036854775809"},
                                   {"9223372036854775807", "9223372036854775807"},
                                   {"1e20", "1E20"},
                                   {"100000000000000000000.5", "1E20"}}) {
    const auto read = serializer.Deserialize<Labelled>(std::string(R"({"label":)") + token +
                                                       R"(,"state":)" + token + "}");
    EXPECT_EQ(read.Label, label) << token;
    // No token here names a member of Phase, whether it arrives as an integer or as a double, so
    // all take the default member.
    EXPECT_EQ(read.State, Phase::Done) << token;
  }
}

}  // namespace platform::json::test
