#include "server/ShellStateService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/ObjectCache.h"
#include "tests/server/ShellEventLog.h"
#include "tests/server/ShellStateFixture.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::Wait;
using platform::net::FormFields;

constexpr const char* kRefused = "platform::core::Error > platform::core::AuthenticationError";
constexpr const char* kFailedWork = "platform::core::Error > platform::core::InvalidOperationError";
// The start passes its handlers' failure on as it came.
constexpr const char* kFailedStart =
    "platform::core::AggregateError > platform::core::InvalidOperationError";

// The real token client, keeping every form sent through it.
class FormRecorder final : public IAuxApiClientProvider {
 public:
  explicit FormRecorder(std::shared_ptr<IAuxApiClientProvider> inner) : inner_(std::move(inner)) {}

  Task<std::shared_ptr<IServerAuxApi>> GetClientAsync() override { return Wrap(inner_, forms_); }
  // The field names of the last form, and its workspace text.
  std::pair<std::vector<std::string>, std::string> LastForm() const {
    std::lock_guard lock(forms_->Mutex);
    std::pair<std::vector<std::string>, std::string> last;
    for (const auto& [key, value] : forms_->Sent.back()) {
      last.first.push_back(key);
      if (key == "workspace") last.second = value;
    }
    return last;
  }

 private:
  struct Forms {
    std::mutex Mutex;
    std::vector<FormFields> Sent;
  };

  class RecordingClient final : public IServerAuxApi {
   public:
    RecordingClient(std::shared_ptr<IServerAuxApi> inner, std::shared_ptr<Forms> forms)
        : inner_(std::move(inner)), forms_(std::move(forms)) {}
    std::shared_ptr<platform::net::HttpClient> Client() const override { return inner_->Client(); }
    Task<TokenReply> AuxOperation(FormFields body) override {
      {
        std::lock_guard lock(forms_->Mutex);
        forms_->Sent.push_back(body);
      }
      return inner_->AuxOperation(std::move(body));
    }

   private:
    std::shared_ptr<IServerAuxApi> inner_;
    std::shared_ptr<Forms> forms_;
  };

  static Task<std::shared_ptr<IServerAuxApi>> Wrap(std::shared_ptr<IAuxApiClientProvider> inner,
                                                   std::shared_ptr<Forms> forms) {
    auto client = co_await inner->GetClientAsync().ResumeOffMain();
    co_return std::make_shared<RecordingClient>(std::move(client), std::move(forms));
  }

  std::shared_ptr<IAuxApiClientProvider> inner_;
  std::shared_ptr<Forms> forms_ = std::make_shared<Forms>();
};

class ShellStateServiceTest : public ShellStateFixture {};

// One walk through the states, each step checked for its outcome, the state it leaves, the
// events it raises (with the deferred work the raiser waits for) and what stays stored.
TEST_F(ShellStateServiceTest, WalksTheSignInStates) {
  const auto recorder = std::make_shared<FormRecorder>(auxProvider);
  tokenClients = recorder;
  service = Restarted();
  auto log = std::make_unique<ShellEventLog>(*service);
  const WorkspaceInfo north = ServedWorkspace();
  const WorkspaceInfo unknown{"workspace-nowhere", "nowhere", "Nowhere"};

  struct Step {
    const char* Name;
    std::function<Task<>()> Act;
    std::set<std::string> FailingWork;
    std::string Failure;
    std::optional<std::string> UserName;
    std::optional<std::string> Workspace;
    std::vector<std::string> Events;
    std::vector<std::string> Stored;
  };
  const auto signIn = [&] { return service->SignInAsync(UserName, Password); };
  const auto start = [&] { return service->StartWorkspaceAsync(north); };
  const std::vector<std::string> startEvents{"WorkspaceStarting", "WorkspaceStarting work",
                                             "WorkspaceStarted"};
  const std::vector<std::string> all{kUser, kPassword, kToken, kWorkspace};
  const Step steps[] = {
      {"first launch", [] { return Task<>::Completed(); }, {}, "", {}, {}, {}, {}},
      {"a workspace start without credentials", start, {}, "", {}, {}, {}, {}},
      {"a wrong password",
       [&] { return service->SignInAsync(UserName, "wrong"); },
       {},
       kRefused,
       {},
       {},
       {},
       {}},
      {"sign-in", signIn, {}, "", UserName, {}, {"SignedIn"}, {kUser, kPassword, kToken}},
      {"an unknown workspace",
       [&] { return service->StartWorkspaceAsync(unknown); },
       {},
       kRefused,
       UserName,
       {},
       {},
       {kUser, kPassword}},
      {"a workspace start whose work fails",
       start,
       {"WorkspaceStarting"},
       kFailedStart,
       UserName,
       {},
       {"WorkspaceStarting", "WorkspaceStarting work"},
       {kUser, kPassword}},
      {"a workspace start", start, {}, "", UserName, north.RefreshText, startEvents, all},
      {"a restart",
       [&] {
         service = Restarted();
         log = std::make_unique<ShellEventLog>(*service);
         return Task<>::Completed();
       },
       {},
       "",
       UserName,
       north.RefreshText,
       {},
       all},
      {"sign-out while the work before the workspace end fails",
       [&] { return service->SignOutAsync(false); },
       {"WorkspaceEnding"},
       kFailedWork,
       UserName,
       north.RefreshText,
       {"WorkspaceEnding", "WorkspaceEnding work", "WorkspaceEndFailed"},
       all},
      {"sign-out while the work before the sign-out fails",
       [&] { return service->SignOutAsync(false); },
       {"SigningOut"},
       kFailedWork,
       UserName,
       {},
       {"WorkspaceEnding", "WorkspaceEnding work", "WorkspaceEnded", "SigningOut",
        "SigningOut work", "SignOutFailed"},
       {kUser, kPassword}},
      {"a workspace end without a workspace",
       [&] { return service->EndWorkspaceAsync(false); },
       {},
       "",
       UserName,
       {},
       {},
       {kUser, kPassword}},
      {"sign-out",
       [&] { return service->SignOutAsync(false); },
       {},
       "",
       {},
       {},
       {"SigningOut", "SigningOut work", "SignedOut"},
       {}},
      {"sign-in again", signIn, {}, "", UserName, {}, {"SignedIn"}, {kUser, kPassword, kToken}},
      {"a second workspace start", start, {}, "", UserName, north.RefreshText, startEvents, all},
      {"sign-out without handlers",
       [&] { return service->SignOutAsync(true); },
       {"SigningOut", "WorkspaceEnding"},
       "",
       {},
       {},
       {"WorkspaceEnded", "SignedOut"},
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    log->SetFailing(step.FailingWork);
    EXPECT_EQ(FailureChain(step.Act()), step.Failure);
    EXPECT_TRUE(service->Ready().IsCompletedSuccessfully());
    EXPECT_EQ(service->UserName(), step.UserName);
    EXPECT_EQ(service->Password(),
              step.UserName ? std::optional<std::string>(Password) : std::nullopt);
    EXPECT_EQ(service->HasCredentials(), step.UserName.has_value());
    EXPECT_EQ(service->HasWorkspace(), step.Workspace.has_value());
    EXPECT_EQ(service->Workspace().value_or(WorkspaceInfo{}).RefreshText, step.Workspace);
    EXPECT_EQ(log->Take(), step.Events);
    EXPECT_EQ(StoredEntries(), step.Stored);
    if (step.Events == startEvents) {
      // The token of an open workspace comes from the form with its text.
      const auto [fields, workspace] = recorder->LastForm();
      EXPECT_EQ(fields,
                (std::vector<std::string>{"grant_type", "username", "password", "workspace"}));
      EXPECT_EQ(workspace, *step.Workspace);
    }
  }
}

// A store that fails while the workspace starts leaves the user signed in without it, as a
// refused token request does: no workspace held or stored and no WorkspaceStarted. A failed drop of
// the earlier token keeps that one in use; the entry is stored only once the start's work is done,
// and when that fails, the workspace's token goes with it.
TEST_F(ShellStateServiceTest, AStoreFailureWhileAWorkspaceStartsUndoesTheStart) {
  SignIn();
  const std::string before = Wait(service->GetAccessTokenAsync());
  ShellEventLog log(*service);
  struct Case {
    platform::cache::CacheOperation Operation;
    std::string Entry;
    std::vector<std::string> Events;
    std::vector<std::string> Stored;
  };
  const Case cases[] = {
      {platform::cache::CacheOperation::Invalidate, kToken, {}, {kUser, kPassword, kToken}},
      {platform::cache::CacheOperation::Insert,
       kWorkspace,
       {"WorkspaceStarting", "WorkspaceStarting work"},
       {kUser, kPassword}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entry);
    platform::cache::ObjectCache::Secure().FailNext(c.Operation, c.Entry);
    EXPECT_EQ(FailureChain(service->StartWorkspaceAsync(ServedWorkspace())),
              "platform::core::Error > platform::cache::CacheStoreError");
    EXPECT_TRUE(service->HasCredentials());
    EXPECT_FALSE(service->HasWorkspace());
    EXPECT_EQ(log.Take(), c.Events);
    EXPECT_EQ(StoredEntries(), c.Stored);
    EXPECT_FALSE(Restarted()->HasWorkspace());
    if (c.Entry == kToken) {
      EXPECT_EQ(Wait(service->GetAccessTokenAsync()), before);
    }
  }
  Wait(service->StartWorkspaceAsync(ServedWorkspace()));
  EXPECT_TRUE(service->HasWorkspace());
  EXPECT_NE(Wait(service->GetAccessTokenAsync()), before);
}

// While the start's work runs nothing of the workspace is stored, so a start cut off on the way (a
// kill, the app's end) leaves the next launch without a workspace.
TEST_F(ShellStateServiceTest, AStartStoresItsWorkspaceOnlyOnceItsWorkIsDone) {
  SignIn();
  std::vector<std::string> storedDuringWork;
  bool reopenedDuringWork = true;
  const auto starting = service->WorkspaceStarting().Subscribe([&](const DeferralEventArgs&) {
    storedDuringWork = StoredEntries();
    reopenedDuringWork = Restarted()->HasWorkspace();
  });
  Wait(service->StartWorkspaceAsync(ServedWorkspace()));
  EXPECT_EQ(storedDuringWork, (std::vector<std::string>{kUser, kPassword, kToken}));
  EXPECT_FALSE(reopenedDuringWork);
  EXPECT_TRUE(Restarted()->HasWorkspace());
}

// A sign-out while the start's work runs ends the workspace before it is stored: the start fails,
// raises no WorkspaceStarted and stores nothing after the sign-out.
TEST_F(ShellStateServiceTest, AWorkspaceEndedWhileItStartsIsNotStored) {
  SignIn();
  ShellEventLog log(*service);
  const auto starting = service->WorkspaceStarting().Subscribe(
      [&](const DeferralEventArgs& args) { args.AddTask(service->SignOutAsync(true)); });
  EXPECT_EQ(FailureChain(service->StartWorkspaceAsync(ServedWorkspace())),
            "platform::core::Error > platform::core::InvalidOperationError");
  EXPECT_FALSE(service->HasWorkspace());
  EXPECT_FALSE(service->HasCredentials());
  EXPECT_TRUE(StoredEntries().empty());
  const std::vector<std::string> events = log.Take();
  EXPECT_THAT(events, ::testing::Contains("SignedOut"));
  EXPECT_THAT(events, ::testing::Not(::testing::Contains("WorkspaceStarted")));
}

// A workspace whose entry cannot be removed does not end: it stays open, stored and with its
// token, and the store's error reaches the caller. When the ending handlers have done their work,
// they hear that it stays open.
TEST_F(ShellStateServiceTest, AStoreFailureWhileAWorkspaceEndsKeepsTheWorkspace) {
  SignIn();
  Wait(service->StartWorkspaceAsync(ServedWorkspace()));
  const std::string before = Wait(service->GetAccessTokenAsync());
  ShellEventLog log(*service);
  const std::vector<std::string> failedAfterWork{"WorkspaceEnding", "WorkspaceEnding work",
                                                 "WorkspaceEndFailed"};
  struct Case {
    const char* Name;
    std::function<Task<>()> End;
    std::vector<std::string> Events;
  };
  const Case cases[] = {
      {"a workspace end", [&] { return service->EndWorkspaceAsync(false); }, failedAfterWork},
      {"a workspace end without handlers", [&] { return service->EndWorkspaceAsync(true); }, {}},
      {"a sign-out", [&] { return service->SignOutAsync(false); }, failedAfterWork},
      {"a sign-out without handlers", [&] { return service->SignOutAsync(true); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    platform::cache::ObjectCache::Secure().FailNext(platform::cache::CacheOperation::Invalidate,
                                                    kWorkspace);
    EXPECT_EQ(FailureChain(c.End()), "platform::cache::CacheStoreError");
    EXPECT_TRUE(service->HasCredentials());
    EXPECT_TRUE(service->HasWorkspace());
    EXPECT_EQ(StoredEntries(), (std::vector<std::string>{kUser, kPassword, kToken, kWorkspace}));
    EXPECT_EQ(Wait(service->GetAccessTokenAsync()), before);
    EXPECT_TRUE(Restarted()->HasWorkspace());
    EXPECT_EQ(log.Take(), c.Events);
  }
  Wait(service->EndWorkspaceAsync(true));
  EXPECT_FALSE(service->HasWorkspace());
  EXPECT_EQ(StoredEntries(), (std::vector<std::string>{kUser, kPassword}));
}

// Once its entry is gone the workspace has ended, also when its token cannot be dropped: its
// pages go, and a sign-out goes on to drop the token with the credentials.
TEST_F(ShellStateServiceTest, AWorkspaceWhoseEntryIsGoneHasEndedAlsoWhenItsTokenStays) {
  struct Case {
    const char* Name;
    std::function<Task<>()> End;
    std::vector<std::string> Events;
    std::vector<std::string> Stored;
  };
  const Case cases[] = {
      {"a workspace end",
       [&] { return service->EndWorkspaceAsync(false); },
       {"WorkspaceEnding", "WorkspaceEnding work", "WorkspaceEnded"},
       {kUser, kPassword, kToken}},
      {"a sign-out",
       [&] { return service->SignOutAsync(false); },
       {"WorkspaceEnding", "WorkspaceEnding work", "WorkspaceEnded", "SigningOut",
        "SigningOut work", "SignedOut"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!service->HasCredentials()) SignIn();
    Wait(service->StartWorkspaceAsync(ServedWorkspace()));
    ShellEventLog log(*service);
    platform::cache::ObjectCache::Secure().FailNext(platform::cache::CacheOperation::Invalidate,
                                                    kToken);
    EXPECT_EQ(FailureChain(c.End()), "");
    EXPECT_FALSE(service->HasWorkspace());
    EXPECT_EQ(log.Take(), c.Events);
    EXPECT_EQ(StoredEntries(), c.Stored);
    EXPECT_FALSE(Restarted()->HasWorkspace());
  }
}

// The credentials go in one removal: when it fails, both stay and the user stays signed in.
TEST_F(ShellStateServiceTest, AFailedSignOutKeepsBothCredentialsOrNeither) {
  SignIn();
  for (const std::string& entry : {kUser, kPassword}) {
    SCOPED_TRACE(entry);
    platform::cache::ObjectCache::Secure().FailNext(platform::cache::CacheOperation::Invalidate,
                                                    entry);
    EXPECT_EQ(FailureChain(service->SignOutAsync(true)), "platform::cache::CacheStoreError");
    EXPECT_TRUE(service->HasCredentials());
    EXPECT_EQ(StoredEntries(), (std::vector<std::string>{kUser, kPassword}));
    EXPECT_TRUE(Restarted()->HasCredentials());
  }
  Wait(service->SignOutAsync(true));
  EXPECT_FALSE(service->HasCredentials());
  EXPECT_TRUE(StoredEntries().empty());
}

// What a restart reads back from the entries it finds.
TEST_F(ShellStateServiceTest, RestoresCredentialsOnlyWhenBothTextsAreThere) {
  struct Case {
    const char* UserName;
    const char* Password;
    const char* Workspace;
    bool Credentials;
    bool Opened;
  };
  // JSON texts of the stored entries; null: no entry.
  const char* const open = R"({"refreshText":"workspace-north"})";
  const Case cases[] = {
      {nullptr, R"("pw")", open, false, false},     {R"("")", R"("pw")", open, false, false},
      {R"("user")", nullptr, open, false, false},   {R"("user")", R"("")", open, false, false},
      {"42", R"("pw")", open, false, false},        {R"("user")", R"("pw")", open, true, true},
      {R"("user")", R"("pw")", "[1]", true, false}, {R"("user")", R"("pw")", nullptr, true, false},
  };
  auto& store = platform::cache::ObjectCache::Secure();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.UserName ? c.UserName : "none") + " / " +
                 (c.Password ? c.Password : "none") + " / " + (c.Workspace ? c.Workspace : "none"));
    RemoveEntries();
    const std::pair<std::string, const char*> entries[] = {
        {kUser, c.UserName}, {kPassword, c.Password}, {kWorkspace, c.Workspace}};
    for (const auto& [entry, json] : entries) {
      if (json != nullptr) Wait(store.Insert(entry, boost::json::parse(json)));
    }
    const auto restored = Restarted();
    EXPECT_EQ(restored->HasCredentials(), c.Credentials);
    EXPECT_EQ(restored->HasWorkspace(), c.Opened);
    if (c.Opened) {
      EXPECT_EQ(restored->Workspace()->RefreshText, "workspace-north");
    }
  }
}

}  // namespace
}  // namespace velkaro::test
