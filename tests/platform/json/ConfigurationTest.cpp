/*
 * Checks how sections and values are looked up in JSON that comes from an embedded file or from
 * text. Scalars come back as text and a lookup that finds nothing suitable gives none, while a
 * required file that is missing or a text without an object at its top throws.
 */
#include "platform/json/Configuration.h"

#include <gtest/gtest.h>

#include "platform/core/Error.h"
#include "platform/json/JsonError.h"

namespace platform::json {
namespace {

TEST(ConfigurationTest, ReadsSectionsAndValuesOfTheEmbeddedFile) {
  const auto configuration = Configuration::FromEmbeddedFile("TestSettings.json", true, true);
  ASSERT_TRUE(configuration.Exists("Analytics"));
  const auto analytics = configuration.Section("Analytics");
  ASSERT_TRUE(analytics);
  EXPECT_EQ(analytics->Value("SecretKey"), "test-only-not-a-secret");
  EXPECT_EQ(analytics->Value("Enabled"), "true");
  // One half comes back in exponent form, so a caller that parses the value must accept that form.
  EXPECT_EQ(analytics->Value("Rate"), "5E-1");
  EXPECT_EQ(analytics->Value("Empty"), std::nullopt);
  // An object has no text of its own: Value gives none for it, and the Section call below reaches
  // it.
  EXPECT_EQ(analytics->Value("Nested"), std::nullopt);
  // Keys are matched by exact case; this one differs from SecretKey in case alone.
  EXPECT_EQ(analytics->Value("secretkey"), std::nullopt);
  EXPECT_EQ(analytics->Section("Nested")->Value("Level"), "2");
  EXPECT_FALSE(configuration.Exists("Name"));
  EXPECT_FALSE(configuration.Section("Missing"));
}

TEST(ConfigurationTest, AMissingOptionalFileIsAnEmptyConfiguration) {
  const auto configuration = Configuration::FromEmbeddedFile("NotThere.json");
  EXPECT_FALSE(configuration.Exists("Analytics"));
  // The second argument says whether the file may be missing; the call above leaves it out and
  // gets an empty configuration.
  EXPECT_THROW(Configuration::FromEmbeddedFile("NotThere.json", false), core::KeyNotFoundError);
}

TEST(ConfigurationTest, TextThatIsNoObjectIsAnError) {
  for (const char* text : {"[1]", "\"x\"", "{", ""}) {
    EXPECT_THROW(Configuration::FromJsonText(text), JsonError) << text;
  }
}

TEST(ConfigurationTest, SectionsOutliveTheirConfiguration) {
  std::optional<ConfigurationSection> section;
  {
    const auto configuration = Configuration::FromJsonText(R"({"A":{"B":"c"}})");
    // The configuration dies at the closing brace, so the section must itself keep alive whatever
    // Value reads afterwards.
    section = configuration.Section("A");
  }
  EXPECT_EQ(section->Value("B"), "c");
}

}  // namespace
}  // namespace platform::json
