#include "platform/json/JsonText.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <limits>

#include "platform/json/JsonError.h"
#include "platform/json/TokenKind.h"

namespace platform::json {
namespace {

TEST(JsonTextTest, KeepsMemberOrderAndLetsTheLastOfARepeatedNameWin) {
  const auto value = ParseJson(R"({"b":1,"a":2,"b":3})");
  EXPECT_EQ(WriteJson(value), R"({"b":3,"a":2})");
}

TEST(JsonTextTest, KeepsLargeIntegersAndDoublesExact) {
  const auto value = ParseJson(R"([9007199254740993,-9223372036854775808,0.1,1e308])");
  const auto& items = value.as_array();
  EXPECT_EQ(items[0].as_int64(), 9007199254740993);
  EXPECT_EQ(items[1].as_int64(), INT64_MIN);
  EXPECT_EQ(ParseJson(WriteJson(value)), value);
}

// The parser's own doubles are off by a unit in the last place for some texts; each literal below
// is the double nearest its text.
TEST(JsonTextTest, ReadsEveryNumberAsTheDoubleNearestItsText) {
  const auto value =
      ParseJson("[508770.60830571596,2.2250738585072011e-308,{\"n\":1.7976931348623156e308}]");
  const auto& items = value.as_array();
  EXPECT_EQ(items[0].as_double(), 508770.60830571596);
  EXPECT_EQ(items[1].as_double(), 2.2250738585072011e-308);
  EXPECT_EQ(items[2].at("n").as_double(), 1.7976931348623156e308);
  EXPECT_EQ(ParseJson(WriteJson(value)), value);
}

// The library would write "Infinity" or "NaN", which no JSON reader takes back; a number too
// large for a double, as a server may send, reads as infinite.
TEST(JsonTextTest, NeverWritesANumberThatIsNotFinite) {
  for (const boost::json::value& value :
       {ParseJson(R"({"reading": [1, 1E400]})"), ParseJson("-4E487"),
        boost::json::value(std::numeric_limits<double>::quiet_NaN())}) {
    EXPECT_THROW(WriteJson(value), JsonError) << boost::json::serialize(value);
  }
}

TEST(JsonTextTest, InvalidTextIsAnError) {
  for (const char* text : {"", "{", R"({"a":})", "[1,]", "nul", R"({"a":1} x)"}) {
    EXPECT_THROW(ParseJson(text), JsonError) << text;
  }
}

TEST(JsonTextTest, TellsTokenKindsAndTexts) {
  const auto value = ParseJson(R"([1,18446744073709551615,1.5,"x",null,true,{"a":1},[2]])");
  const auto& items = value.as_array();
  const TokenKind kinds[] = {TokenKind::Integer, TokenKind::Integer, TokenKind::Float,
                             TokenKind::String,  TokenKind::Null,    TokenKind::Boolean,
                             TokenKind::Object,  TokenKind::Array};
  const char* texts[] = {"1",    "18446744073709551615", "1.5E0", "x", "",
                         "true", R"({"a":1})",           "[2]"};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(KindOf(items[i]), kinds[i]) << i;
    EXPECT_EQ(TokenText(items[i]), texts[i]) << i;
  }
}

}  // namespace
}  // namespace platform::json
