/*
 * Tests how the context service loads, stores and answers from the record of rights and features.
 * A fake shell state decides when the service may become ready and whether there is a workspace,
 * while the record itself lives in the user account's object cache, which the whole process
 * shares. Tests therefore remove the record first, optionally store one, build the service, and
 * only then make the shell ready. Later checks go through SetContextAsync, whose effects are seen
 * in the current record, the change event and a second service that reads the same store.
 */
#include "server/CurrentContextService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/ObjectCache.h"
#include "settings/AppObjectCache.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::Wait;
using platform::core::Event;
using platform::core::EventArgs;

// A shell state that is ready when told, with or without a workspace; nothing else works.
class ReadyWhenTold final : public IShellStateService {
 public:
  explicit ReadyWhenTold(bool workspace) : workspace_(workspace) {}

  // Completes the task that Ready hands out. Until this call a service built over the fake stays
  // unready, which lets a test look at the state before.
  void MakeReady() { ready_.SetResult(true); }

  Task<bool> Ready() const override { return ready_.GetTask(); }
  bool HasCredentials() const override { return workspace_; }
  bool HasWorkspace() const override { return workspace_; }
  std::optional<WorkspaceInfo> Workspace() const override {
    return workspace_ ? std::optional<WorkspaceInfo>(WorkspaceInfo{"workspace-north"})
                      : std::nullopt;
  }
  std::optional<std::string> UserName() const override { return std::nullopt; }
  std::optional<std::string> Password() const override { return std::nullopt; }
  // Accessors with the same argument type share one event object. That is enough here, because the
  // fake raises none of them.
  Event<DeferralEventArgs>& SigningOut() override { return deferred_; }
  Event<EventArgs>& SignOutFailed() override { return plain_; }
  Event<EventArgs>& SignedOut() override { return plain_; }
  Event<EventArgs>& SignedIn() override { return plain_; }
  Event<DeferralEventArgs>& WorkspaceEnding() override { return deferred_; }
  Event<EventArgs>& WorkspaceEndFailed() override { return plain_; }
  Event<EventArgs>& WorkspaceEnded() override { return plain_; }
  Event<DeferralEventArgs>& WorkspaceStarting() override { return deferred_; }
  Event<EventArgs>& WorkspaceStarted() override { return plain_; }
  Task<> SignInAsync(std::optional<std::string>, std::optional<std::string>) override {
    return Unused();
  }
  Task<> SignOutAsync(bool) override { return Unused(); }
  Task<> EndWorkspaceAsync(bool) override { return Unused(); }
  Task<> StartWorkspaceAsync(WorkspaceInfo) override { return Unused(); }
  Task<> ClearTokenAsync() override { return Unused(); }
  Task<std::string> GetAccessTokenAsync() override {
    return Task<std::string>::FromError(platform::core::NotImplementedError());
  }
  Task<> InitializeAsync() override { return Unused(); }

 private:
  // The error travels in the returned task, so a caller meets it when it waits and not at the call
  // itself.
  static Task<> Unused() { return Task<>::FromError(platform::core::NotImplementedError()); }

  const bool workspace_;
  platform::async::TaskCompletionSource<bool> ready_;
  Event<DeferralEventArgs> deferred_;
  Event<EventArgs> plain_;
};

// Both lists are present in the result even when empty, which differs from a record whose lists
// have been reset.
RightsSet Rights(std::vector<std::string> rights, std::vector<std::string> features = {}) {
  return RightsSet{std::move(rights), std::move(features)};
}

class CurrentContextServiceTest : public ::testing::Test {
 protected:
  // The store outlives each test, so a record left by an earlier one would otherwise be loaded
  // here.
  void SetUp() override { RemoveRecord(); }

  static void RemoveRecord() {
    AppObjectCache::EnsureInitialized();
    Wait(Store().Invalidate(std::string(CurrentContextService::ContextEntry)));
  }

  static platform::cache::CacheStore& Store() {
    return platform::cache::ObjectCache::UserAccount();
  }
  // Writes straight to the store, past any service, as if an earlier run of the app had left the
  // record there.
  static void StoreRecord(const RightsSet& record) {
    Wait(Store().Insert(std::string(CurrentContextService::ContextEntry), record));
  }

  // A service over a shell state that is ready, and the service ready too.
  static std::shared_ptr<CurrentContextService> Loaded(bool workspace) {
    // The service is built while the shell is still unready, then released. Waiting for its
    // readiness covers the read of the record only with a workspace; without one, readiness can
    // come first. The callers here pass true.
    auto shell = std::make_shared<ReadyWhenTold>(workspace);
    auto service = std::make_shared<CurrentContextService>(shell);
    shell->MakeReady();
    Wait(service->Ready());
    return service;
  }
};

TEST_F(CurrentContextServiceTest, WithAWorkspaceReadinessWaitsForTheStoredRecord) {
  for (const bool stored : {false, true}) {
    SCOPED_TRACE(stored);
    // The second pass needs the same empty start as the first, whatever the first left behind.
    RemoveRecord();
    if (stored) StoreRecord(Rights({"Charts"}));
    auto shell = std::make_shared<ReadyWhenTold>(true);
    const auto service = std::make_shared<CurrentContextService>(shell);
    EXPECT_FALSE(service->Ready().IsCompleted());
    shell->MakeReady();
    EXPECT_TRUE(Wait(service->Ready()));
    // Readiness is true in both passes; only the presence of the record tells them apart.
    ASSERT_EQ(service->Current() != nullptr, stored);
    EXPECT_EQ(service->HasRight(static_cast<int32_t>(RightId::Charts)), stored);
  }
}

// Without a workspace nothing waits for the record, which is still read and published.
TEST_F(CurrentContextServiceTest, WithoutAWorkspaceReadinessComesBeforeTheRead) {
  StoreRecord(Rights({"Charts"}));
  // Opened by hand below. Until then the factory blocks inside the store, so that "not yet read"
  // is a state the test controls and not a matter of timing.
  std::promise<void> gate;
  // Holds the store, so the service's read waits behind it.
  const auto held =
      Store().GetOrCreate<int32_t>("ContextGate", [opened = gate.get_future().share()] {
        opened.wait();
        return 0;
      });
  auto shell = std::make_shared<ReadyWhenTold>(false);
  const auto service = std::make_shared<CurrentContextService>(shell);
  shell->MakeReady();
  // Both answers are taken while the store is held and checked after its release. Read any later,
  // the second could already see the record.
  const bool readyBeforeTheRead = Wait(service->Ready());
  const bool noneBeforeTheRead = service->Current() == nullptr;
  gate.set_value();
  Wait(held);
  EXPECT_TRUE(readyBeforeTheRead);
  EXPECT_TRUE(noneBeforeTheRead);
  // Published without an event, so looked for until it is there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Leaves as soon as the record appears. The ten seconds only bound a failing run, and the steady
  // clock keeps that bound free of changes to the system time.
  while (service->Current() == nullptr && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(service->Current(), nullptr);
  EXPECT_TRUE(service->HasRight(static_cast<int32_t>(RightId::Charts)));
}

TEST_F(CurrentContextServiceTest, AStoredRecordThatDoesNotReadLeavesNoRecord) {
  // A plain string under the record's key cannot be read as a RightsSet. Loading must still end in
  // readiness, with the same answers as when nothing is stored.
  Wait(Store().Insert(std::string(CurrentContextService::ContextEntry), std::string("rights")));
  const auto service = Loaded(true);
  EXPECT_EQ(service->Current(), nullptr);
  EXPECT_FALSE(service->HasRight(static_cast<int32_t>(RightId::Charts)));
}

TEST_F(CurrentContextServiceTest, AnswersByTheMemberNamesInTheRecord) {
  const auto service = Loaded(true);
  constexpr int32_t least = std::numeric_limits<int32_t>::min();
  constexpr int32_t greatest = std::numeric_limits<int32_t>::max();
  // No record: no right and no feature, whatever the number.
  for (const int32_t number : {least, -1, 0, 1, 2, 29, 99, greatest}) {
    EXPECT_FALSE(service->HasRight(number)) << number;
    EXPECT_FALSE(service->HasFeature(number)) << number;
  }
  Wait(service->SetContextAsync(
      Rights({"ParameterSettings", "99", "charts"}, {"RemoteCommands", "Parameters", "7"})));
  // One number is asked both as a right and as a feature, and the two lists must not mix: 99 is
  // listed among the rights only, so it is a right but no feature, and 7 the other way round.
  struct Case {
    int32_t Number;
    bool Right;
    bool Feature;
  };
  const Case cases[] = {
      {0, false, true},  {1, false, false},     {2, false, true},
      {29, true, false}, {17, false, false},  // "charts" differs from the member name in case
      {99, true, false},                      // no member: the digits
      {7, false, true},  {least, false, false}, {greatest, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(service->HasRight(c.Number), c.Right) << c.Number;
    EXPECT_EQ(service->HasFeature(c.Number), c.Feature) << c.Number;
  }
  // Lists that are absent, not merely empty, must also answer no. Numbers 29 and 0 were granted by
  // the previous record, so this shows too that a set replaces the record and does not merge into
  // it.
  RightsSet missing;
  missing.RightNames.reset();
  missing.FeatureNames.reset();
  Wait(service->SetContextAsync(missing));
  EXPECT_FALSE(service->HasRight(29));
  EXPECT_FALSE(service->HasFeature(0));
}

TEST_F(CurrentContextServiceTest, EverySetStoresPublishesAndRaisesOnce) {
  const auto service = Loaded(true);
  int raised = 0;
  const auto changed = service->ContextChanged().Subscribe([&](const EventArgs&) { ++raised; });
  Wait(service->SetContextAsync(Rights({"Charts"})));
  // The same content again still counts as a set: it raises the event a second time.
  Wait(service->SetContextAsync(Rights({"Charts"})));
  EXPECT_EQ(raised, 2);
  const auto before = service->Current();

  // Makes the next insert fail. As the current record and the event count must stay as they were,
  // storing has to come before publishing and raising.
  Store().FailNext(platform::cache::CacheOperation::Insert);
  EXPECT_THROW(Wait(service->SetContextAsync(Rights({"Launcher"}))),
               platform::cache::CacheStoreError);
  EXPECT_EQ(service->Current(), before);
  EXPECT_EQ(raised, 2);

  // A restart finds the record stored last.
  const auto restarted = Loaded(true);
  // The new service reads "Charts", not "Launcher", so the failed set left nothing in the store.
  ASSERT_NE(restarted->Current(), nullptr);
  EXPECT_EQ(restarted->Current()->RightNames, std::vector<std::string>{"Charts"});
}

}  // namespace
}  // namespace velkaro::test
