#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/ThreadPool.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/ObjectCache.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "server/AuxApiClientProvider.h"
#include "server/CurrentContextService.h"
#include "server/ShellStateService.h"
#include "server/database/LocalDatabase.h"
#include "server/records/CounterRecord.h"
#include "server/records/DataRecord24.h"
#include "settings/SharedAsyncService.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/server/ShellEventLog.h"
#include "tests/server/ShellStateFixture.h"
#include "tools/devserver/Credentials.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::Wait;
using platform::net::testing::ReceivedRequest;
using platform::net::testing::Reply;

std::optional<boost::json::value> StoredToken() {
  try {
    return Wait(platform::cache::ObjectCache::Secure().Get<boost::json::value>(kToken));
  } catch (const platform::core::KeyNotFoundError&) {
    return std::nullopt;
  }
}

// Answers token requests with "t1", "t2", ... and from the one numbered refusedFrom on with 401;
// the one numbered held waits until released.
class TokenScript {
 public:
  explicit TokenScript(int held, int refusedFrom) : held_(held), refusedFrom_(refusedFrom) {}

  Reply Answer() {
    const int number = ++requests_;
    if (number == held_) {
      arrived_.set_value();
      released_.wait();
    }
    if (number >= refusedFrom_) return Reply::Json("{}", 401);
    return Reply::Json(R"({"access_token":"t)" + std::to_string(number) +
                       R"(","expires_in":3600})");
  }
  void WaitUntilHeld() { arrived_.get_future().wait(); }
  void Release() {
    std::call_once(once_, [this] { release_.set_value(); });
  }

 private:
  const int held_;
  const int refusedFrom_;
  std::atomic<int> requests_{0};
  std::promise<void> arrived_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  std::once_flag once_;
};

class ShellStateTokenTest : public ShellStateFixture {
 protected:
  void TearDown() override {
    // A held request would keep its server from stopping.
    for (const auto& script : scripts_) script->Release();
    ShellStateFixture::TearDown();
  }

  // A service whose token requests go to a scripted server, which lives until the next call.
  std::shared_ptr<ShellStateService> ScriptedService() {
    // Without its kept-alive connections the earlier server stops at once.
    service.reset();
    tokenClients.reset();
    trusted.DropConnections();
    scripted = trusted.Loopback();
    tokenClients = std::make_shared<AuxApiClientProvider>(
        std::make_shared<testing::FakeApiEnvironment>(scripted->BaseUrl() + "/velkaro.api"));
    return Restarted();
  }

  std::shared_ptr<TokenScript> ScriptTokens(int held,
                                            int refusedFrom = std::numeric_limits<int>::max()) {
    auto script = scripts_.emplace_back(std::make_shared<TokenScript>(held, refusedFrom));
    scripted->Route("POST", "/velkaro.api/token",
                    [script](const ReceivedRequest&) { return script->Answer(); });
    return script;
  }

  std::unique_ptr<platform::net::testing::LoopbackServer> scripted;

 private:
  std::vector<std::shared_ptr<TokenScript>> scripts_;
};

TEST_F(ShellStateTokenTest, ATokenIsKeptForItsLifetimeLessFiveMinutes) {
  for (const int lifetime : {300, 3600}) {
    SCOPED_TRACE(lifetime);
    RemoveEntries();
    auto options = DefaultOptions();
    options.TokenLifetimeSeconds = lifetime;
    StartServer(options);
    tokenClients = auxProvider;
    service = Restarted();
    SignIn();
    const std::string first = Wait(service->GetAccessTokenAsync());
    const std::string second = Wait(service->GetAccessTokenAsync());
    // Sign-in's own request, then one more for each read of a token stored expired.
    EXPECT_EQ(server->Loopback().RequestCount(), lifetime == 300 ? 3u : 1u);
    EXPECT_EQ(first == second, lifetime != 300);
  }
}

// The replies a token request may get, each met at sign-in.
TEST_F(ShellStateTokenTest, SignInTakesOnlyAReplyWithAToken) {
  struct Case {
    const char* Name;
    Reply Answer;
    std::string Failure;
    // Token requests after sign-in and one more read.
    size_t Requests;
  };
  constexpr int32_t least = std::numeric_limits<int32_t>::min();
  constexpr int32_t greatest = std::numeric_limits<int32_t>::max();
  const auto token = [](int64_t expiresIn) {
    return Reply::Json(R"({"access_token":"t","scope":"all","expires_in":)" +
                       std::to_string(expiresIn) + "}");
  };
  const std::string unreadable = "platform::core::Error > platform::net::UnreadableReplyError";
  const Case cases[] = {
      {"the least lifetime", token(least), "", 2},
      {"the greatest lifetime", token(greatest), "", 1},
      {"no token", Reply::Json(R"({"expires_in":3600})"), unreadable, 1},
      {"an empty token", Reply::Json(R"({"access_token":"","expires_in":3600})"), unreadable, 1},
      {"no JSON", Reply::Json("<html></html>"), unreadable + " > platform::json::JsonError", 1},
      {"a refusal", Reply::Json("{}", 401),
       "platform::core::Error > platform::core::AuthenticationError", 1},
      {"a server failure", Reply::Json("{}", 500),
       "platform::core::Error > platform::net::ApiError", 1},
      {"a broken connection", Reply::Dropped(),
       "platform::core::Error > platform::net::HttpRequestError", 1},
      {"a reply far too large for a token",
       Reply::Json(R"({"access_token":"t","expires_in":3600,"padding":")" +
                   std::string(std::size_t{1} << 20, 'x') + R"("})"),
       "platform::core::Error > platform::net::ReplyTooLargeError", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RemoveEntries();
    service = ScriptedService();
    ShellEventLog log(*service);
    scripted->Route("POST", "/velkaro.api/token",
                    [&c](const ReceivedRequest&) { return c.Answer; });
    EXPECT_EQ(FailureChain(service->SignInAsync(UserName, Password)), c.Failure);
    if (c.Failure.empty()) {
      EXPECT_EQ(Wait(service->GetAccessTokenAsync()), "t");
      EXPECT_EQ(log.Take(), std::vector<std::string>{"SignedIn"});
      // The reply is stored as it came, also what the app does not read.
      const auto stored = StoredToken();
      if (c.Requests == 1) {
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->at("scope"), "all");
      }
    } else {
      EXPECT_FALSE(service->HasCredentials());
      EXPECT_TRUE(log.Take().empty());
      EXPECT_TRUE(StoredEntries().empty());
    }
    EXPECT_EQ(scripted->RequestCount(), c.Requests);
  }
}

// A store that fails while a refused sign-in is undone still lets every entry go that it can:
// a restart finds nobody signed in.
TEST_F(ShellStateTokenTest, ARefusedSignInForgetsTheCredentialsAlsoWhenTheTokenStays) {
  service = ScriptedService();
  scripted->Route("POST", "/velkaro.api/token", [](const ReceivedRequest&) {
    platform::cache::ObjectCache::Secure().FailNext(platform::cache::CacheOperation::Invalidate);
    return Reply::Json("{}", 401);
  });
  EXPECT_EQ(FailureChain(service->SignInAsync(UserName, Password)),
            "platform::core::Error > platform::core::AuthenticationError");
  EXPECT_FALSE(service->HasCredentials());
  EXPECT_TRUE(StoredEntries().empty());
  EXPECT_FALSE(Restarted()->HasCredentials());
}

// A page that the workspace's end opens asks for a token while the sign-out still holds the
// credentials: nothing is requested then, and nothing kept, whatever arrives meanwhile.
TEST_F(ShellStateTokenTest, NoTokenIsRequestedOrKeptWhileASignOutRuns) {
  service = ScriptedService();
  const auto script = ScriptTokens(3);
  SignIn();
  Wait(service->StartWorkspaceAsync(WorkspaceInfo{"workspace-north"}));
  ASSERT_EQ(StoredEntries().size(), 4u);
  Wait(service->ClearTokenAsync());
  const auto early = service->GetAccessTokenAsync();
  script->WaitUntilHeld();
  std::vector<Task<std::string>> during;
  const auto ask = [&] { during.push_back(service->GetAccessTokenAsync()); };
  const auto ended =
      service->WorkspaceEnded().Subscribe([&](const platform::core::EventArgs&) { ask(); });
  const auto signingOut = service->SigningOut().Subscribe([&](const DeferralEventArgs&) { ask(); });
  Wait(service->SignOutAsync(false));
  script->Release();
  EXPECT_EQ(Wait(early), "t3");
  ASSERT_EQ(during.size(), 2u);
  for (const auto& task : during) {
    EXPECT_EQ(FailureChain(task), "platform::core::AuthenticationError");
  }
  EXPECT_EQ(scripted->RequestCount(), 3u);
  EXPECT_TRUE(StoredEntries().empty());
}

// The sign-out fails as a whole; the tokens its hold refused are there again.
TEST_F(ShellStateTokenTest, AFailedSigningOutHandlerLeavesTheUserSignedInWithTokens) {
  service = ScriptedService();
  ScriptTokens(0);
  SignIn();
  const auto failing = service->SigningOut().Subscribe([](const DeferralEventArgs& args) {
    args.AddTask(Task<>::FromError(platform::core::Error("The last upload failed.")));
  });
  EXPECT_EQ(FailureChain(service->SignOutAsync(false)),
            "platform::core::Error > platform::core::Error");
  EXPECT_TRUE(service->HasCredentials());
  Wait(service->ClearTokenAsync());
  EXPECT_EQ(Wait(service->GetAccessTokenAsync()), "t2");
  EXPECT_TRUE(StoredToken());
}

// A token that arrives after the state it was asked for has changed goes to its caller only.
TEST_F(ShellStateTokenTest, ATokenOfAnEarlierStateIsNotStored) {
  struct Case {
    const char* Name;
    std::function<Task<>(ShellStateService&)> Change;
    std::optional<std::string> Stored;
  };
  const Case cases[] = {
      {"sign-out", [](ShellStateService& s) { return s.SignOutAsync(true); }, std::nullopt},
      {"a cleared token", [](ShellStateService& s) { return s.ClearTokenAsync(); }, std::nullopt},
      {"a workspace start",
       [](ShellStateService& s) { return s.StartWorkspaceAsync(WorkspaceInfo{"workspace-north"}); },
       "t3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RemoveEntries();
    service = ScriptedService();
    const auto script = ScriptTokens(2);
    SignIn();
    Wait(service->ClearTokenAsync());
    const auto late = service->GetAccessTokenAsync();
    script->WaitUntilHeld();
    Wait(c.Change(*service));
    script->Release();
    EXPECT_EQ(Wait(late), "t2");
    const auto stored = StoredToken();
    EXPECT_EQ(stored ? std::optional<std::string>(stored->at("access_token").as_string().c_str())
                     : std::nullopt,
              c.Stored);
  }
}

// A workspace the server refuses undoes its start; a request refused meanwhile signs nobody out.
TEST_F(ShellStateTokenTest, ARefusalWhileAWorkspaceStartsIsTheStartsToUndo) {
  service = ScriptedService();
  const auto script = ScriptTokens(2, 2);
  SignIn();
  ShellEventLog log(*service);
  const auto start = service->StartWorkspaceAsync(WorkspaceInfo{"workspace-closed"});
  script->WaitUntilHeld();
  EXPECT_EQ(FailureChain(service->GetAccessTokenAsync()), "platform::core::AuthenticationError");
  script->Release();
  EXPECT_EQ(FailureChain(start), "platform::core::Error > platform::core::AuthenticationError");
  EXPECT_TRUE(service->HasCredentials());
  EXPECT_FALSE(service->HasWorkspace());
  EXPECT_TRUE(log.Take().empty());
  EXPECT_EQ(StoredEntries(), (std::vector<std::string>{kUser, kPassword}));
}

// The server's 401 to a request drops the token, so the next request gets a new one; the user
// stays signed in.
TEST_F(ShellStateTokenTest, ARevokedTokenIsReplacedByTheNextRequest) {
  SignIn();
  const auto api = ServiceApi();
  const std::string first = Wait(service->GetAccessTokenAsync());
  EXPECT_NO_THROW(Wait(api->Operation29()));
  server->RevokeTokens();
  try {
    Wait(api->Operation29());
    ADD_FAILURE() << "a revoked token was taken";
  } catch (const platform::net::ApiError& error) {
    EXPECT_EQ(error.StatusCode(), 401);
  }
  EXPECT_EQ(StoredEntries(), (std::vector<std::string>{kUser, kPassword}));
  EXPECT_NO_THROW(Wait(api->Operation29()));
  EXPECT_NE(Wait(service->GetAccessTokenAsync()), first);
  EXPECT_TRUE(service->HasCredentials());
}

// When the server no longer takes the stored password, the user is signed out here, once, and
// only the secure entries go: what waits to be sent and the other stores stay.
TEST_F(ShellStateTokenTest, ReplacedCredentialsSignOutOnceAndKeepTheLocalData) {
  const auto logs = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(logs);
  platform::ios::tests::TempFolder folder;
  const auto database = LocalDatabase::OpenChecked(folder.Path() / "local.db3");
  CounterRecord counter;
  counter.Number1 = 7;
  database->Insert(counter);
  database->InsertOrReplace(DataRecord24{.Number1 = 24});
  SharedAsyncService keyValues;
  Wait(keyValues.SetAsync<int32_t>("ReplacedCredentialsProbe", 5));
  const std::string context(CurrentContextService::ContextEntry);
  Wait(platform::cache::ObjectCache::UserAccount().Insert(
      context, RightsSet{std::vector<std::string>{"Charts"}, {}}));

  SignIn();
  Wait(service->StartWorkspaceAsync(ServedWorkspace()));
  ShellEventLog log(*service);
  devserver::Credentials replaced;
  replaced.Add(std::string(UserName) + ":another password");
  server->ReplaceCredentials(replaced);
  Wait(service->ClearTokenAsync());
  const auto signedOut = log.NextSignedOut();
  const std::size_t before = server->Loopback().RequestCount();
  // The store holds the five requests at their token read, so all five go out together.
  std::promise<void> gate;
  const auto held = platform::cache::ObjectCache::Secure().GetOrCreate<int32_t>(
      "ReplacedCredentialsGate", [opened = gate.get_future().share()] {
        opened.wait();
        return 0;
      });
  std::vector<Task<std::string>> requests;
  for (int i = 0; i < 5; ++i) requests.push_back(service->GetAccessTokenAsync());
  gate.set_value();
  Wait(held);
  for (const auto& request : requests) {
    EXPECT_EQ(FailureChain(request), "platform::core::AuthenticationError");
  }
  const bool signedOutInTime =
      platform::async::WaitFor(signedOut, platform::core::TimeSpan::FromSeconds(30));
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  ASSERT_TRUE(signedOutInTime);
  EXPECT_EQ(server->Loopback().RequestCount() - before, 5u);

  EXPECT_EQ(log.Take(), (std::vector<std::string>{"WorkspaceEnded", "SignedOut"}));
  std::size_t signOuts = 0;
  for (const auto& record : logs->Records()) {
    if (record.Text.starts_with("Signing out")) ++signOuts;
  }
  EXPECT_EQ(signOuts, 1u);
  EXPECT_FALSE(service->HasCredentials());
  EXPECT_FALSE(service->HasWorkspace());
  EXPECT_TRUE(StoredEntries().empty());
  // Nothing more goes to the server that refused the password.
  const std::size_t sent = server->Loopback().RequestCount();
  EXPECT_EQ(FailureChain(service->GetAccessTokenAsync()), "platform::core::AuthenticationError");
  EXPECT_EQ(server->Loopback().RequestCount(), sent);

  EXPECT_EQ(database->Table<CounterRecord>().ToList().size(), 1u);
  EXPECT_EQ(database->Table<DataRecord24>().ToList().size(), 1u);
  EXPECT_EQ(Wait(keyValues.GetAsync<int32_t>("ReplacedCredentialsProbe")), 5);
  EXPECT_EQ(Wait(platform::cache::ObjectCache::UserAccount().Get<RightsSet>(context)).RightNames,
            std::vector<std::string>{"Charts"});
}

}  // namespace
}  // namespace velkaro::test
