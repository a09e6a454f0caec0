/*
 * Pins down how HttpHeaders stores, matches and edits fields, and how HttpRequest reads and writes
 * its Authorization field through that same store.
 */
#include <gtest/gtest.h>

#include "platform/core/Error.h"
#include "platform/net/HttpRequest.h"

namespace platform::net::tests {
namespace {

TEST(HttpHeadersTest, SetReplacesInPlaceAndDropsRepeats) {
  HttpHeaders headers;
  headers.Add("A", "1");
  headers.Add("x-key", "old");
  headers.Add("B", "2");
  headers.Add("X-Key", "older");
  // Names match without regard to case. The first match keeps its position and its spelling x-key
  // and takes the new value, while the later X-Key field goes, leaving three fields of four.
  headers.Set("X-KEY", "new");
  const std::vector<HttpHeaders::Field> expected = {{"A", "1"}, {"x-key", "new"}, {"B", "2"}};
  EXPECT_EQ(headers.Fields(), expected);
  headers.Remove("a");
  EXPECT_FALSE(headers.Contains("A"));
  EXPECT_EQ(headers.Get("b"), "2");
}

TEST(HttpHeadersTest, LineBreaksCannotAddFields) {
  HttpHeaders headers;
  EXPECT_THROW(headers.Add("X", "a\r\nInjected: yes"), core::ArgumentError);
  EXPECT_THROW(headers.Set("X\n", "a"), core::ArgumentError);
  EXPECT_THROW(headers.Add("", "a"), core::ArgumentError);
  // Each rejected call must throw before it stores anything, so the collection is still empty.
  EXPECT_TRUE(headers.Empty());
}

TEST(HttpHeadersTest, ConnectionCloseEditsOnlyTheCloseOption) {
  HttpHeaders headers;
  EXPECT_EQ(headers.ConnectionClose(), std::nullopt);
  headers.Add("Connection", "keep-alive");
  headers.SetConnectionClose(true);
  EXPECT_EQ(headers.Get("Connection"), "keep-alive, close");
  headers.SetConnectionClose(false);
  EXPECT_EQ(headers.Get("Connection"), "keep-alive");
  // No Connection field gives nullopt, whereas a field without close gives false.
  EXPECT_EQ(headers.ConnectionClose(), false);
}

TEST(HttpRequestTest, AuthorizationIsReadAndReplacedAsSchemeAndParameter) {
  HttpRequest request(HttpMethod::Get, "a");
  EXPECT_EQ(request.Authorization(), std::nullopt);
  // Both spaces belong to the separator, so the parameter starts at old-token.
  request.Headers().Add("Authorization", "Bearer  old-token");
  ASSERT_TRUE(request.Authorization());
  EXPECT_EQ(request.Authorization()->Scheme(), "Bearer");
  EXPECT_EQ(request.Authorization()->Parameter(), "old-token");

  request.SetAuthorization(AuthenticationHeaderValue("Bearer", "new-token"));
  EXPECT_EQ(request.Headers().Get("Authorization"), "Bearer new-token");
  EXPECT_EQ(request.Headers().Fields().size(), 1u);

  EXPECT_EQ(AuthenticationHeaderValue::Parse("Basic")->Parameter(), std::nullopt);
  EXPECT_EQ(AuthenticationHeaderValue::Parse("   "), std::nullopt);
}

}  // namespace
}  // namespace platform::net::tests
