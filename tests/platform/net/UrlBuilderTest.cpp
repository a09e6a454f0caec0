/*
 * Pins down how URLs and form bodies are put together, from encoding single values to filling path
 * templates, adding queries and joining a base with a reference. Calls on a builder chain on one
 * object, and the path has to be complete before the first query parameter is added.
 */
#include <gtest/gtest.h>

#include "platform/core/Error.h"
#include "platform/net/UrlBuilder.h"
#include "platform/net/UrlEncoding.h"

namespace platform::net::tests {
namespace {

TEST(UrlEncodingTest, KeepsOnlyUnreservedCharacters) {
  // Encoding works on UTF-8 bytes, so ü becomes two escapes. The percent sign is escaped too,
  // which means that encoding a text twice changes it twice.
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"a&b=c", "a%26b%3Dc"},
      {"x/y?z#w", "x%2Fy%3Fz%23w"},
      {"100%", "100%25"},
      {"two words", "two%20words"},
      {"+", "%2B"},
      {"ü", "%C3%BC"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(PercentEncode(text), encoded) << text;
}

TEST(UrlEncodingTest, FormEncodingUsesPlusForSpacesAndKeepsOrder) {
  EXPECT_EQ(FormUrlEncode({{"b key", "x y"}, {"a", "1&2=3"}, {"empty", ""}}),
            "b+key=x+y&a=1%262%3D3&empty=");
  EXPECT_EQ(FormUrlEncode({}), "");
}

TEST(UrlBuilderTest, AppendsBelowTheBasePathWithEncodedValues) {
  UrlBuilder url("https://host/velkaro.api/");
  // The slashes at the end of the base and the start of the template become one. The id 5/../6
  // turns into 5%2F..%2F6 and so stays a single segment, and since is left out for lack of a
  // value.
  url.AppendPath("/items/{id}/children/{name}", {{"id", "5/../6"}, {"name", "a b"}})
      .AddQuery("search", "x&admin=1")
      .AddQuery("since", std::nullopt)
      .AddQuery("page", "2");
  EXPECT_EQ(url.ToString(),
            "https://host/velkaro.api/items/5%2F..%2F6/children/a%20b?search=x%26admin%3D1&page=2");
}

TEST(UrlBuilderTest, RejectsWhatCannotBeBuiltSafely) {
  EXPECT_THROW(UrlBuilder("host/path"), core::ArgumentError);
  EXPECT_THROW(UrlBuilder("https://h").AppendPath("items/{id}"), core::ArgumentMissingError);
  EXPECT_THROW(UrlBuilder("https://h").AppendPath("items/{id"), core::ArgumentError);
  EXPECT_THROW(UrlBuilder("https://h").AppendPath("items/id}"), core::ArgumentError);
  UrlBuilder queried("https://h");
  queried.AddQuery("a", "1");
  // Anything appended now would land behind the question mark.
  EXPECT_THROW(queried.AppendPath("more"), core::InvalidOperationError);
}

TEST(UrlBuilderTest, CombineKeepsAbsoluteReferencesAndTheBasePath) {
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", "items"), "https://h/api/items");
  EXPECT_EQ(UrlBuilder::Combine("https://h/api/", "/items"), "https://h/api/items");
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", "?a=1"), "https://h/api?a=1");
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", ""), "https://h/api");
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", "https://other/x"), "https://other/x");
  // Schemes are case-insensitive; any scheme makes a reference absolute, to be judged as sent.
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", "HTTPS://other/x"), "HTTPS://other/x");
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", "ftp://other/x"), "ftp://other/x");
  // A slash comes before the colon, so items/a is no scheme and the reference stays relative.
  EXPECT_EQ(UrlBuilder::Combine("https://h/api", "items/a://b"), "https://h/api/items/a://b");
}

}  // namespace
}  // namespace platform::net::tests
