/*
 * Checks the converter that stores a 64-bit integer in JSON as one prefix character followed by
 * hex digits. Most tests call the converter directly, with ReadToken turning JSON text into a
 * number or nullopt. The last one goes through JsonSerializer with HexIdRecord, to show what an
 * unreadable value does to a plain and to an optional member.
 */
#include "server/records/HexInt64JsonConverter.h"

#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Error.h"
#include "platform/json/JsonError.h"
#include "platform/json/JsonSerializer.h"
#include "platform/json/JsonText.h"

namespace velkaro {

struct HexIdRecord {
  int64_t Id{};
  std::optional<int64_t> ParentId{};
};
BOOST_DESCRIBE_STRUCT(HexIdRecord, (), (Id, ParentId))
inline platform::json::RecordOptions RecordOptionsOf(std::type_identity<HexIdRecord>) {
  // Both members share one converter. ParentId gets it by name here, although CanConvert refuses
  // the optional type.
  const auto hex = std::make_shared<HexInt64JsonConverter>();
  return {.Members = {{"Id", {.Converter = hex}}, {"ParentId", {.Converter = hex}}}};
}

namespace {

using platform::json::DeclaredType;
using platform::json::ParseJson;

const HexInt64JsonConverter Converter;

std::optional<int64_t> ReadToken(std::string_view json) {
  // The converter reports unreadable input as an absent value and does not throw; the serializer
  // decides what that means for a member.
  const auto value = Converter.Read(ParseJson(json), DeclaredType::Of<int64_t>());
  if (value.IsAbsent()) return std::nullopt;
  return value.As<int64_t>();
}

TEST(HexInt64JsonConverterTest, ReadsOnePrefixCharacterAndHexDigits) {
  struct Case {
    const char* json;
    std::optional<int64_t> expected;
  };
  // The first character is dropped whatever it is, even an emoji of four UTF-8 bytes. Whitespace
  // around the digits is ignored, but not between them. Sixteen digits fill all 64 bits in two's
  // complement, so sixteen F give -1. Seventeen digits pass when the first is a zero, but 1
  // followed by sixteen zeros does not fit.
  const Case cases[] = {
      {R"("#1F")", 31},
      {R"("x ff ")", 255},
      {R"("é1F")", 31},
      {R"("😀1F")", 31},
      {R"("#7FFFFFFFFFFFFFFF")", INT64_MAX},
      {R"("#FFFFFFFFFFFFFFFF")", -1},
      {R"("#8000000000000000")", INT64_MIN},
      {R"("#00000000000000001")", 1},
      {R"("#\t0a\n")", 10},
      {R"("#")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("#  ")", std::nullopt},
      {R"("#1G")", std::nullopt},
      {R"("#-1")", std::nullopt},
      {R"("#0x1F")", std::nullopt},
      {R"("#1 F")", std::nullopt},
      {R"("#10000000000000000")", std::nullopt},
      {"31", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {"[]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadToken(c.json), c.expected) << c.json;
}

TEST(HexInt64JsonConverterTest, WritesWhatItReadsBack) {
  for (int64_t number : {int64_t{0}, int64_t{31}, int64_t{-1}, INT64_MIN, INT64_MAX}) {
    const auto token = Converter.Write(platform::core::Value(number));
    ASSERT_TRUE(token.is_string());
    EXPECT_EQ(ReadToken(platform::json::WriteJson(token)), number) << number;
  }
  // Writing uses # as the prefix, capital letters and no leading zeros.
  EXPECT_EQ(Converter.Write(platform::core::Value(int64_t{255})), "#FF");
  // A string is refused even when its text would be valid hex.
  EXPECT_THROW(Converter.Write(platform::core::Value(std::string("1F"))),
               platform::core::InvalidCastError);
}

TEST(HexInt64JsonConverterTest, ConvertsThePlainInt64Only) {
  EXPECT_TRUE(Converter.CanConvert(DeclaredType::Of<int64_t>()));
  EXPECT_FALSE(Converter.CanConvert(DeclaredType::Of<std::optional<int64_t>>()));
  EXPECT_FALSE(Converter.CanConvert(DeclaredType::Of<int32_t>()));
  EXPECT_FALSE(Converter.CanConvert(DeclaredType::Of<uint64_t>()));
}

TEST(HexInt64JsonConverterTest, AnUnreadableValueFailsAPlainMemberAndClearsAnOptionalOne) {
  const platform::json::JsonSerializer serializer;
  HexIdRecord record;
  // A negative number takes all sixteen digits: -2 is written as FFFFFFFFFFFFFFFE.
  record.Id = -2;
  record.ParentId = 4096;
  const std::string json = serializer.Serialize(record);
  EXPECT_EQ(json, R"({"id":"#FFFFFFFFFFFFFFFE","parentId":"#1000"})");
  const auto back = serializer.Deserialize<HexIdRecord>(json);
  EXPECT_EQ(back.Id, -2);
  EXPECT_EQ(back.ParentId, 4096);

  // 12 is a JSON number, not a string, so it is unreadable. An optional member can hold that as
  // nullopt, whereas the plain Id below has no empty state and the whole record fails.
  const auto cleared = serializer.Deserialize<HexIdRecord>(R"({"id":"#1","parentId":12})");
  EXPECT_EQ(cleared.ParentId, std::nullopt);
  EXPECT_THROW(serializer.Deserialize<HexIdRecord>(R"({"id":"#zz"})"), platform::json::JsonError);
  EXPECT_THROW(serializer.Deserialize<HexIdRecord>(R"({"id":12})"), platform::json::JsonError);
}

}  // namespace
}  // namespace velkaro
