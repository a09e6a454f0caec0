/*
 * Checks how the API client providers build, keep and replace clients as the environment's base
 * URL changes, against a loopback server that hands out tokens and rights. A provider waits for
 * the environment's stored choice, reads the URL, builds a client and keeps it until the
 * environment reports a change. The tests compare client pointers to tell a kept client from a new
 * one. The last test follows one client's requests through the token held by the shell state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/net/ApiError.h"
#include "server/AuxApiClientProvider.h"
#include "server/ServerApiClientProvider.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/TokenShellState.h"
#include "tests/support/TrustedServers.h"

namespace velkaro {
namespace {

using platform::async::Wait;
using platform::net::testing::ReceivedRequest;
using platform::net::testing::Reply;

// An environment that changes to its second URL right after a build has read the first one.
class ChangingEnvironment final : public IApiEnvironmentService {
 public:
  ChangingEnvironment(std::string first, std::string second)
      : url_(std::move(first)), second_(std::move(second)) {}

  platform::async::Task<bool> InitializationTask() const override {
    return platform::async::Task<bool>::FromResult(true);
  }
  std::optional<std::string> CurrentBaseUrl() const override {
    // The first read returns the first URL and switches to the second before returning, so the
    // change falls inside the build that asked. The members are mutable because the interface
    // makes this read const.
    std::string read;
    {
      // The lock ends before the event is raised; a handler that read the URL again under the same
      // lock would block on this non-recursive mutex.
      std::lock_guard lock(mutex_);
      read = url_;
      url_ = second_;
    }
    changed_.Raise(EnvironmentChangedArgs{});
    return read;
  }
  void Select(std::string_view) override {}
  platform::core::Event<EnvironmentChangedArgs>& EnvironmentChanged() override { return changed_; }

 private:
  mutable std::mutex mutex_;
  mutable std::string url_;
  const std::string second_;
  mutable platform::core::Event<EnvironmentChangedArgs> changed_;
};

class ApiClientProviderTest : public ::testing::Test {
 protected:
  ApiClientProviderTest() {
    // The routes exist under "/a" alone. "/b" is used by tests that compare addresses and send no
    // request there.
    server->Route("POST", "/a/velkaro.api/token", [](const ReceivedRequest&) {
      return Reply::Json(R"({"access_token":"abc","expires_in":3600})");
    });
    server->Route("GET", "/a/velkaro.api/rights", [](const ReceivedRequest&) {
      return Reply::Json(R"({"rightNames":["Charts"]})");
    });
  }
  // Runs before the members are destroyed, so the connections are dropped while the loopback
  // server still exists.
  ~ApiClientProviderTest() override { trusted.DropConnections(); }

  // Url("/a") is the server's base address followed by "/a/velkaro.api", which matches the routes
  // above.
  std::string Url(const char* below) const { return server->BaseUrl() + below + "/velkaro.api"; }

  std::shared_ptr<ServerApiClientProvider> Provider(
      std::shared_ptr<IApiEnvironmentService> environment) {
    // The environment is copied into the auxiliary provider first and moved on afterwards; moving
    // it first would leave a null pointer here. Each call replaces shellState, so the counts a
    // test reads belong to its latest provider.
    shellState = std::make_shared<testing::TokenShellState>(
        std::make_shared<AuxApiClientProvider>(environment), "user", "password");
    return std::make_shared<ServerApiClientProvider>(std::move(environment), shellState);
  }

  testing::TrustedServers trusted;
  std::unique_ptr<platform::net::testing::LoopbackServer> server = trusted.Loopback();
  std::shared_ptr<testing::TokenShellState> shellState;
};

TEST_F(ApiClientProviderTest, AClientIsKeptUntilTheEnvironmentChanges) {
  const auto environment = std::make_shared<testing::FakeApiEnvironment>(Url("/a"));
  const auto provider = Provider(environment);
  const auto first = Wait(provider->GetClientAsync());
  EXPECT_EQ(Wait(provider->GetClientAsync()), first);

  environment->Select(Url("/b"));
  // The change by itself hands out nothing; the next call gets the new client.
  const auto second = Wait(provider->GetClientAsync());
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Client()->BaseAddress(), Url("/b"));
  // The client handed out before goes on with its own address.
  EXPECT_EQ(first->Client()->BaseAddress(), Url("/a"));

  const auto aux = std::make_shared<AuxApiClientProvider>(environment);
  const auto auxFirst = Wait(aux->GetClientAsync());
  EXPECT_EQ(Wait(aux->GetClientAsync()), auxFirst);
  environment->Select(Url("/a"));
  EXPECT_NE(Wait(aux->GetClientAsync()), auxFirst);
}

TEST_F(ApiClientProviderTest, ACallBeforeTheStoredChoiceIsBackWaitsForIt) {
  // Passing false leaves the stored choice outstanding until FinishRestore is called.
  const auto environment = std::make_shared<testing::FakeApiEnvironment>(Url("/a"), false);
  const auto provider = Provider(environment);
  const auto pending = provider->GetClientAsync();
  // The call must still be pending after 50 ms, which shows that it does not go ahead with the URL
  // already at hand.
  EXPECT_FALSE(platform::async::WaitFor(pending, platform::core::TimeSpan::FromMilliseconds(50)));
  environment->FinishRestore();
  EXPECT_EQ(Wait(pending)->Client()->BaseAddress(), Url("/a"));
}

TEST_F(ApiClientProviderTest, AChangeDuringABuildIsNotOverwritten) {
  const auto provider = Provider(std::make_shared<ChangingEnvironment>(Url("/a"), Url("/b")));
  const auto built = Wait(provider->GetClientAsync());
  EXPECT_EQ(built->Client()->BaseAddress(), Url("/a"));
  // That build began before the change, so it was not kept.
  const auto next = Wait(provider->GetClientAsync());
  // The first client has the "/a" address although "/b" is current by now. Had it been kept, this
  // call would return the same pointer.
  EXPECT_NE(next, built);
}

TEST_F(ApiClientProviderTest, AFailedRestoreFailsTheCallAndKeepsNothing) {
  class FailingEnvironment final : public IApiEnvironmentService {
   public:
    platform::async::Task<bool> InitializationTask() const override {
      return platform::async::Task<bool>::FromError(platform::core::InvalidOperationError());
    }
    std::optional<std::string> CurrentBaseUrl() const override { return std::nullopt; }
    void Select(std::string_view) override {}
    platform::core::Event<EnvironmentChangedArgs>& EnvironmentChanged() override {
      return changed_;
    }
    platform::core::Event<EnvironmentChangedArgs> changed_;
  };
  const auto provider = Provider(std::make_shared<FailingEnvironment>());
  EXPECT_THROW(Wait(provider->GetClientAsync()), platform::core::InvalidOperationError);
  // Asked a second time to show that the failed call left no client behind to be returned.
  EXPECT_THROW(Wait(provider->GetClientAsync()), platform::core::InvalidOperationError);
}

TEST_F(ApiClientProviderTest, RequestsCarryTheTokenKeepTheConnectionAndDropARefusedToken) {
  const auto provider = Provider(std::make_shared<testing::FakeApiEnvironment>(Url("/a")));
  const auto api = Wait(provider->GetClientAsync());
  EXPECT_EQ(api->Client()->Timeout(), platform::core::TimeSpan::FromSeconds(30));

  EXPECT_TRUE(Wait(api->Operation29()).HasRight(RightId::Charts));
  const ReceivedRequest sent = server->Requests().back();
  EXPECT_EQ(sent.Header("Authorization"), "Bearer abc");
  EXPECT_EQ(sent.Header("Connection"), "keep-alive");

  // The queued 401 answers the next rights request instead of the route, and just that one: the
  // call after it succeeds.
  server->Enqueue("GET", "/a/velkaro.api/rights", Reply::Json("{}", 401));
  EXPECT_THROW(Wait(api->Operation29()), platform::net::ApiError);
  EXPECT_EQ(shellState->Clears(), 1);
  // The next request asks for a new token.
  Wait(api->Operation29());
  // One token was fetched for the first call and one after the refusal cleared it, which makes
  // two.
  EXPECT_EQ(shellState->TokenRequests(), 2);
}

}  // namespace
}  // namespace velkaro
