#include "extension/AcknowledgementBody.h"

#include <gtest/gtest.h>

#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/SystemLog.h"

namespace velkaro::extension {
namespace {

using platform::ios::PlatformValue;

struct BodyCase {
  const char* idsJson;
  std::optional<std::string> body;
};

TEST(AcknowledgementBodyTest, TakesOnlyJsonNumbersAndStrings) {
  const BodyCase cases[] = {
      // Well-formed texts come through byte for byte.
      {R"("1,2,3")", R"({ "Notifications":[1,2,3]})"},
      {R"("\"a\", \"b\"")", R"({ "Notifications":["a", "b"]})"},
      {R"("17")", R"({ "Notifications":[17]})"},
      {R"("-2.5e3")", R"({ "Notifications":[-2.5e3]})"},
      {R"("\"say \\\"hi\\\"\"")", R"({ "Notifications":["say \"hi\""]})"},
      // A comma inside a quoted id is part of the id.
      {R"("\"a,b\"")", R"({ "Notifications":["a,b"]})"},
      {R"("\"a,b\",\"c\"")", R"({ "Notifications":["a,b","c"]})"},
      {R"("\"x\", 7, \"a,\\\"b\"")", R"({ "Notifications":["x", 7, "a,\"b"]})"},
      // A number is its text.
      {"42", R"({ "Notifications":[42]})"},
      // An array gives its numbers and strings, as JSON.
      {R"([1, "two", 3])", R"({ "Notifications":[1,"two",3]})"},
      {R"(["a\"b"])", R"({ "Notifications":["a\"b"]})"},
      {R"([1, null, {"x": 1}, [2], true, "z"])", R"({ "Notifications":[1,"z"]})"},
      // Texts that would change the document, and values of no id at all.
      {R"("1]}, \"Injected\": {\"x\":[2")", std::nullopt},
      {R"("1], \"more\": [2")", std::nullopt},
      {R"("abc")", std::nullopt},
      {R"("1,,2")", std::nullopt},
      {R"("1,")", std::nullopt},
      {R"("")", std::nullopt},
      {R"("true")", std::nullopt},
      {R"("{\"a\":1}")", std::nullopt},
      {R"("\"a\",[1]")", std::nullopt},
      {R"("\"a,\"b\"")", std::nullopt},
      {R"("\"a\"],[\"b\"")", std::nullopt},
      {R"("1 2")", std::nullopt},
      {"[]", std::nullopt},
      {"[null, {}]", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {R"({"ids": [1]})", std::nullopt},
  };
  for (const BodyCase& c : cases) {
    const PlatformValue ids = *platform::ios::ParseJson(c.idsJson);
    EXPECT_EQ(AcknowledgementBody(ids), c.body) << c.idsJson;
  }
}

// A number too large for a double reads as infinite, which JSON cannot carry: the server would
// refuse the whole body, and with it the ids beside it.
TEST(AcknowledgementBodyTest, AnIdThatIsNotAFiniteNumberIsLeftOutWithALogLine) {
  const platform::ios::SystemLogCapture log;
  EXPECT_EQ(AcknowledgementBody(*platform::ios::ParseJson("[7001, 4E487, 7003]")),
            R"({ "Notifications":[7001,7003]})");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(AcknowledgementBody(*platform::ios::ParseJson("[-4E487]")), std::nullopt);
  // As a text the id stands as written, which is valid JSON.
  EXPECT_EQ(AcknowledgementBody(*platform::ios::ParseJson(R"("7001,4E487")")),
            R"({ "Notifications":[7001,4E487]})");
}

// An integer no 64-bit integer holds would be rounded as a double: the server would be told of
// ids it never sent.
TEST(AcknowledgementBodyTest, IntegerIdsBeyond64BitsAreAcknowledgedAsTheyCame) {
  const BodyCase cases[] = {
      {"18446744073709551615", R"({ "Notifications":[18446744073709551615]})"},
      {"123456789012345678901234", R"({ "Notifications":[123456789012345678901234]})"},
      {"-9223372036854775809", R"({ "Notifications":[-9223372036854775809]})"},
      {"[18446744073709551615,9223372036854775808]",
       R"({ "Notifications":[18446744073709551615,9223372036854775808]})"},
      {"[9223372036854775807, -9223372036854775808, 123456789012345678901234]",
       R"({ "Notifications":[9223372036854775807,-9223372036854775808,123456789012345678901234]})"},
      {R"("18446744073709551615,\"18446744073709551616\"")",
       R"({ "Notifications":[18446744073709551615,"18446744073709551616"]})"},
  };
  for (const BodyCase& c : cases) {
    EXPECT_EQ(AcknowledgementBody(*platform::ios::ParseJson(c.idsJson)), c.body) << c.idsJson;
  }
}

TEST(AcknowledgementBodyTest, EveryBodyIsOneObjectWithOneArray) {
  for (const char* idsJson : {R"("1,2")", R"(["x\u0000y", 9007199254740993])", "1.5"}) {
    const std::optional<std::string> body = AcknowledgementBody(*platform::ios::ParseJson(idsJson));
    ASSERT_TRUE(body) << idsJson;
    const std::optional<PlatformValue> parsed = platform::ios::ParseJson(*body);
    ASSERT_TRUE(parsed && parsed->AsDictionary()) << *body;
    ASSERT_EQ(parsed->AsDictionary()->Size(), 1u) << *body;
    const PlatformValue* notifications = parsed->AsDictionary()->Find("Notifications");
    ASSERT_TRUE(notifications && notifications->AsArray()) << *body;
  }
}

}  // namespace
}  // namespace velkaro::extension
