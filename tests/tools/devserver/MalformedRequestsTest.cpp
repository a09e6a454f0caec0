/*
 * Sends a table of bad requests to one running server and checks that each gets the expected
 * status and a JSON error with a message. Afterwards good requests must still succeed on the same
 * server, and no refused acknowledgement may have been stored.
 */
#include <gtest/gtest.h>

#include "RawRequests.h"
#include "platform/json/JsonSerializer.h"
#include "server/QueryDateText.h"
#include "server/records/ErrorReplyRecord.h"
#include "tests/support/DevServerFixture.h"

namespace velkaro::devserver::test {
namespace {

using platform::net::HttpContent;
using platform::net::HttpMethod;

class MalformedRequestsTest : public velkaro::testing::DevServerFixture {};

TEST_F(MalformedRequestsTest, AreRefusedWithAReasonAndTheServerAnswersOnAfterwards) {
  // The token goes with every case, including those that need none, so that no refusal can be put
  // down to a missing sign-in.
  const std::string token = SignIn(*server, UserName, Password);
  const std::string from = QueryDateText(ReferenceTime - platform::core::TimeSpan::FromDays(1));
  const std::string to = QueryDateText(ReferenceTime);
  struct Case {
    HttpMethod Method;
    std::string Target;
    std::optional<HttpContent> Content;
    int Status;
  };
  // A value that cannot be read gives 400 and a readable one that names nothing gives 404: entity
  // "one" against entity 99999. The page 99999999999 does not fit in 32 bits and must be refused,
  // not wrapped. A range whose from lies after its to is a 400 as well. The large counters body is
  // a valid empty array around 2 << 20, or 2,097,152, spaces, so its 413 is for size alone.
  const std::vector<Case> cases = {
      {HttpMethod::Get, "/nowhere", std::nullopt, 404},
      {HttpMethod::Delete, "/entities", std::nullopt, 404},
      {HttpMethod::Get, "/entities?page=x&pageSize=10", std::nullopt, 400},
      {HttpMethod::Get, "/entities?page=1", std::nullopt, 400},
      {HttpMethod::Get, "/entities?page=0&pageSize=10", std::nullopt, 400},
      {HttpMethod::Get, "/entities?page=1&pageSize=-1", std::nullopt, 400},
      {HttpMethod::Get, "/entities?page=99999999999&pageSize=1", std::nullopt, 400},
      {HttpMethod::Get, "/entities/changes?page=1&pageSize=10&since=yesterday", std::nullopt, 400},
      {HttpMethod::Get, "/entities/1/series?from=bad&to=" + to, std::nullopt, 400},
      {HttpMethod::Get, "/entities/1/series?from=" + to + "&to=" + from, std::nullopt, 400},
      {HttpMethod::Get, "/entities/1/series?from=" + from, std::nullopt, 400},
      {HttpMethod::Get, "/entities/99999/series?from=" + from + "&to=" + to, std::nullopt, 404},
      {HttpMethod::Get, "/entities/one/series?from=" + from + "&to=" + to, std::nullopt, 400},
      {HttpMethod::Get, "/subjects/5/entries?from=" + from + "&to=" + to, std::nullopt, 404},
      {HttpMethod::Post, "/registrations", HttpContent::Json("{not json"), 400},
      {HttpMethod::Post, "/registrations", HttpContent::Json("[]"), 400},
      {HttpMethod::Put, "/registrations/unknown", HttpContent::Json("{}"), 404},
      {HttpMethod::Delete, "/registrations/unknown", std::nullopt, 404},
      {HttpMethod::Post, "/counters", HttpContent::Json("[" + std::string(2 << 20, ' ') + "]"),
       413},
      {HttpMethod::Post, "/counters", HttpContent::Json(R"([{"number1":"x"}])"), 400},
      {HttpMethod::Post, "/entities/1/eventkey", std::nullopt, 400},
      {HttpMethod::Post, "/private/acknowledgenotifications/abc",
       HttpContent::Json(R"({"Notifications":[{}]})"), 400},
      {HttpMethod::Post, "/private/acknowledgenotifications/abc",
       HttpContent::Json(R"({"Other":[1]})"), 400},
      {HttpMethod::Post, "/private/acknowledgenotifications/abc", HttpContent::Json("{"), 400},
      // Well formed, but no acknowledgement is that long.
      {HttpMethod::Post, "/private/acknowledgenotifications/abc",
       HttpContent::Json(R"({"Notifications":[)" + std::string(300000, '1') + "]}"), 413},
      {HttpMethod::Post, "/token", HttpContent::Text("\x01\x02 nothing"), 400},
  };
  for (const Case& request : cases) {
    const RawReply reply = Send(*server, request.Method, request.Target, token, request.Content);
    EXPECT_EQ(reply.Status, request.Status) << request.Target;
    // The body must parse as an error record whatever the status, so a bare 404 or 413 without
    // JSON fails here too.
    const auto error = platform::json::JsonSerializer().Deserialize<ErrorReplyRecord>(reply.Body);
    EXPECT_TRUE(error.Message.has_value()) << request.Target << ": " << reply.Body;
  }

  // The good request uses the same token and server as the refused ones, which shows that none of
  // them left the server unable to answer.
  EXPECT_EQ(Send(*server, HttpMethod::Get, "/entities?page=1&pageSize=10", token).Status, 200);
  // The escaped slash must not split the path: inst%2F1 is one segment and is decoded to inst/1
  // afterwards. The identifiers in the list may be numbers or strings.
  const RawReply acknowledged =
      Send(*server, HttpMethod::Post, "/private/acknowledgenotifications/inst%2F1", std::nullopt,
           HttpContent::Json(R"({ "Notifications":[17,"a-2"]})"));
  EXPECT_EQ(acknowledged.Status, 204);
  // Exactly one entry, so the four refused acknowledgements in the table were not recorded before
  // their content or size was checked.
  ASSERT_EQ(server->Acknowledgements().size(), 1u);
  EXPECT_EQ(server->Acknowledgements()[0].InstallationId, "inst/1");
}

}  // namespace
}  // namespace velkaro::devserver::test
