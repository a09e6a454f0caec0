/*
 * Exercises AuthenticatedMessageHandler against a loopback server that records what it receives.
 * Client() wraps a handler whose two callbacks, the token source and the refusal report, count
 * their calls in the fixture. Tests send a request, then compare those counters and the recorded
 * headers. The callbacks read the fixture's fields when called, so a changed field takes effect on
 * the next send, even for a client that already exists.
 */
#include "server/AuthenticatedMessageHandler.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/net/HttpClient.h"
#include "tests/support/TrustedServers.h"

namespace velkaro {
namespace {

using platform::async::Task;
using platform::net::AuthenticationHeaderValue;
using platform::net::HttpMethod;
using platform::net::HttpRequest;
using platform::net::testing::ReceivedRequest;
using platform::net::testing::Reply;

class AuthenticatedMessageHandlerTest : public ::testing::Test {
 protected:
  AuthenticatedMessageHandlerTest() {
    server->Route("GET", "/items", [](const ReceivedRequest&) { return Reply::Json("[]"); });
  }
  // The destructor body runs before the members are destroyed, so connections are dropped while
  // server still exists.
  ~AuthenticatedMessageHandlerTest() override { trusted.DropConnections(); }

  // A client whose token source hands out "token-1", "token-2", ... or fails.
  platform::net::HttpClient Client() {
    auto handler = std::make_shared<AuthenticatedMessageHandler>(
        [this]() -> Task<std::string> {
          // Counted before the failure check, so a failing call uses up a number too: a failure
          // followed by a success would give "token-2".
          const int call = ++tokenCalls;
          if (tokenFails)
            return Task<std::string>::FromError(platform::core::AuthenticationError());
          return Task<std::string>::FromResult(tokenText.value_or("token-" + std::to_string(call)));
        },
        [this] {
          ++refusals;
          return Task<>::Completed();
        });
    platform::net::HttpClient client(handler);
    client.SetBaseAddress(server->BaseUrl());
    return client;
  }

  // The default "old" matches no "token-N" text, so a parameter that was not replaced shows up in
  // the recorded header. A scheme of nullopt leaves the request without the header.
  static HttpRequest Request(std::optional<std::string> scheme, std::string parameter = "old") {
    HttpRequest request(HttpMethod::Get, "items");
    if (scheme) request.SetAuthorization(AuthenticationHeaderValue(*scheme, parameter));
    return request;
  }

  // Must stay above server, whose initializer calls Loopback() on it. Destruction runs in reverse,
  // so server goes first.
  testing::TrustedServers trusted;
  std::unique_ptr<platform::net::testing::LoopbackServer> server = trusted.Loopback();
  std::atomic<int> tokenCalls{0};
  std::atomic<int> refusals{0};
  bool tokenFails = false;
  std::optional<std::string> tokenText;
};

TEST_F(AuthenticatedMessageHandlerTest, ARequestWithoutHeaderGoesOutUnchangedAndAsksForNoToken) {
  const auto client = Client();
  EXPECT_EQ(platform::async::Wait(client.SendAsync(Request(std::nullopt))).StatusCode, 200);
  EXPECT_EQ(tokenCalls, 0);
  EXPECT_EQ(server->Requests().at(0).Header("Authorization"), "");
}

TEST_F(AuthenticatedMessageHandlerTest, TheHeaderKeepsItsSchemeAndGetsTheCurrentTokenEachTime) {
  const auto client = Client();
  platform::async::Wait(client.SendAsync(Request("Bearer")));
  platform::async::Wait(client.SendAsync(Request("Custom", "stale")));
  EXPECT_EQ(tokenCalls, 2);
  EXPECT_EQ(server->Requests().at(0).Header("Authorization"), "Bearer token-1");
  // The second send is the second token call, so "stale" becomes "token-2" while the scheme
  // "Custom" stays.
  EXPECT_EQ(server->Requests().at(1).Header("Authorization"), "Custom token-2");
}

TEST_F(AuthenticatedMessageHandlerTest, AFailingTokenSourceFailsTheSendAndNothingGoesOut) {
  tokenFails = true;
  const auto client = Client();
  EXPECT_THROW(platform::async::Wait(client.SendAsync(Request("Bearer"))),
               platform::core::AuthenticationError);
  // A token that would add header lines is refused as well.
  tokenFails = false;
  tokenText = "abc\r\nX-Injected: 1";
  EXPECT_THROW(platform::async::Wait(client.SendAsync(Request("Bearer"))),
               platform::core::ArgumentError);
  // Covers both sends above: each threw before a request reached the server.
  EXPECT_EQ(server->RequestCount(), 0u);
}

TEST_F(AuthenticatedMessageHandlerTest, ATokenSourceIsNeeded) {
  EXPECT_THROW(AuthenticatedMessageHandler(nullptr), platform::core::ArgumentMissingError);
}

TEST_F(AuthenticatedMessageHandlerTest, ARefusedTokenIsReportedAndTheRefusalReachesTheCaller) {
  const auto client = Client();
  // The queued reply is served ahead of the fixture's "[]" route, which would answer 200.
  server->Enqueue("GET", "/items", Reply::Json(R"({"message":"expired"})", 401));
  EXPECT_EQ(platform::async::Wait(client.SendAsync(Request("Bearer"))).StatusCode, 401);
  EXPECT_EQ(refusals, 1);
  // One request means the handler hands the 401 back without sending again.
  EXPECT_EQ(server->RequestCount(), 1u);

  // Without a header the 401 is not about a token of ours.
  server->Enqueue("GET", "/items", Reply::Json("{}", 401));
  EXPECT_EQ(platform::async::Wait(client.SendAsync(Request(std::nullopt))).StatusCode, 401);
  EXPECT_EQ(refusals, 1);
}

}  // namespace
}  // namespace velkaro
