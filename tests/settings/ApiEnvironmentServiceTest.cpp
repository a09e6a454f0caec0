/*
 * Checks how the service restores the chosen server address, changes it through Select and tells
 * its subscribers. Callers deal in URLs, but the store keeps the position in Environments as text
 * under "ApiUrl". Tests wait for InitializationTask before relying on the restored choice, except
 * where a selection is meant to overtake the restore. Most use an in-memory store whose journal
 * shows the calls made; the last goes through the shared defaults store and a second service.
 */
#include "settings/ApiEnvironmentService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKeyValueStore.h"
#include "StoreTestFolders.h"
#include "platform/async/Wait.h"
#include "settings/ApiEnvironmentList.h"
#include "settings/SharedDefaultsStore.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;

// Uses at() so that an index beyond the list throws instead of reading past its end.
const std::string& Url(std::size_t index) {
  return ApiEnvironmentService::Environments().at(index).BaseUrl;
}

class ApiEnvironmentServiceTest : public ::testing::Test {
 protected:
  // Has to be declared before store_, whose initialiser uses it; members are initialised in order
  // of declaration.
  std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
  std::shared_ptr<FakeKeyValueStore> store_ =
      std::make_shared<FakeKeyValueStore>("store", journal_);
};

// The position in this list is the stored value, so reordering the hosts would make an index
// already stored select a different one.
TEST_F(ApiEnvironmentServiceTest, EnvironmentsAreTheSixHostsInOrder) {
  const std::vector<std::string_view> hosts{
      build::ApiHostProduction,  build::ApiHostTest,           build::ApiHostBeta,
      build::ApiHostDevelopment, build::ApiHostPrivateNetwork, build::ApiHostDeveloperMachine};
  const auto& environments = ApiEnvironmentService::Environments();
  ASSERT_EQ(environments.size(), hosts.size());
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    EXPECT_EQ(environments[i].BaseUrl, "https://" + std::string(hosts[i]) + "/velkaro.api");
    EXPECT_FALSE(environments[i].Name.empty());
  }
}

TEST_F(ApiEnvironmentServiceTest, RestoresTheStoredIndexOrProduction) {
  struct Case {
    std::optional<std::string> stored;
    std::size_t expected;
  };
  // 4294967298 is 2^32 + 2: cut to 32 bits it would become the valid index 2, so the range has to
  // be checked before narrowing. Likewise 2.5 must not be cut to 2, and 6 is one past the last
  // index.
  const std::vector<Case> cases{{std::nullopt, 0}, {"4", 4},          {"5", 5},
                                {"6", 0},          {"-1", 0},         {"\"beta\"", 0},
                                {"2.5", 0},        {"4294967298", 0}, {"{}", 0}};
  for (const Case& item : cases) {
    // Each case gets its own journal and store, so the single expected line counts this restore
    // alone.
    auto journal = std::make_shared<Journal>();
    auto store = std::make_shared<FakeKeyValueStore>("store", journal);
    if (item.stored) store->Put("ApiUrl", *item.stored);
    ApiEnvironmentService service(store);
    // A missing or unusable stored value still completes with true; falling back to the first
    // entry is not a failure.
    EXPECT_TRUE(Wait(service.InitializationTask()));
    EXPECT_EQ(service.CurrentBaseUrl(), Url(item.expected)) << item.stored.value_or("(none)");
    // Restoring writes nothing back, also on the first start.
    EXPECT_EQ(journal->Lines(), std::vector<std::string>{"store get ApiUrl"});
  }
}

TEST_F(ApiEnvironmentServiceTest, SelectStoresTheIndexAndCallsEachSubscriberOnce) {
  ApiEnvironmentService service(store_);
  Wait(service.InitializationTask());
  std::vector<std::string> seen;
  const IApiEnvironmentService* sender = nullptr;
  // Reads the URL from inside the callback, which shows that the new choice is in place before the
  // event is raised.
  auto first = service.EnvironmentChanged().Subscribe([&](const EnvironmentChangedArgs& args) {
    sender = args.Sender;
    seen.push_back("first " + args.Sender->CurrentBaseUrl().value_or(""));
  });
  auto second = service.EnvironmentChanged().Subscribe(
      [&](const EnvironmentChangedArgs&) { seen.push_back("second"); });

  service.Select(Url(2));
  EXPECT_EQ(service.CurrentBaseUrl(), Url(2));
  EXPECT_EQ(store_->Find("ApiUrl"), "2");
  EXPECT_EQ(seen, (std::vector<std::string>{"first " + Url(2), "second"}));
  EXPECT_EQ(sender, &service);
}

TEST_F(ApiEnvironmentServiceTest, UnknownUrlSelectsProductionAndEverySelectRaises) {
  store_->Put("ApiUrl", "3");
  ApiEnvironmentService service(store_);
  Wait(service.InitializationTask());
  int raised = 0;
  auto connection =
      service.EnvironmentChanged().Subscribe([&](const EnvironmentChangedArgs&) { ++raised; });

  // Matching is exact: another case is another text.
  for (const std::string& url : {std::string("https://elsewhere.invalid/velkaro.api"),
                                 std::string(""), Url(3).substr(0, 5) + "S" + Url(3).substr(5)}) {
    // Puts 3 back in each round, so the 0 found below must have been written by this round's
    // Select.
    store_->Put("ApiUrl", "3");
    service.Select(url);
    EXPECT_EQ(service.CurrentBaseUrl(), Url(0)) << url;
    EXPECT_EQ(store_->Find("ApiUrl"), "0") << url;
  }
  service.Select(Url(5));
  service.Select(Url(5));
  // Three unknown URLs and two equal selections make five: the event is raised even when the
  // choice stays the same.
  EXPECT_EQ(raised, 5);
  EXPECT_EQ(store_->Find("ApiUrl"), "5");
}

TEST_F(ApiEnvironmentServiceTest, SelectionMadeDuringTheRestoreIsKept) {
  store_->Put("ApiUrl", "4");
  // Reads must be held before the service exists, otherwise its restore could finish before the
  // selection below.
  store_->HoldReads();
  ApiEnvironmentService service(store_);
  const auto initialization = service.InitializationTask();
  // The restore has read the stored 4 and waits for the read to complete.
  while (journal_->Lines().empty()) std::this_thread::yield();
  EXPECT_FALSE(initialization.IsCompleted());
  // There is no current URL, not even the fallback, until the restore ends or something is
  // selected.
  EXPECT_EQ(service.CurrentBaseUrl(), std::nullopt);

  service.Select(Url(1));
  EXPECT_EQ(service.CurrentBaseUrl(), Url(1));
  // The held read still delivers the 4 it found earlier. The restore has to drop that value
  // because a selection was made meanwhile.
  store_->ReleaseReads();
  EXPECT_TRUE(Wait(initialization));
  EXPECT_EQ(service.CurrentBaseUrl(), Url(1));
  EXPECT_EQ(store_->Find("ApiUrl"), "1");
}

TEST_F(ApiEnvironmentServiceTest, FailingWriteStillChangesTheEnvironment) {
  ApiEnvironmentService service(store_);
  Wait(service.InitializationTask());
  // Set after the restore, so only the write made by Select fails. That error must neither reach
  // the caller nor hold back the change and its event.
  store_->Fail(FakeKeyValueStore::Operation::Set);
  int raised = 0;
  auto connection =
      service.EnvironmentChanged().Subscribe([&](const EnvironmentChangedArgs&) { ++raised; });
  service.Select(Url(3));
  EXPECT_EQ(service.CurrentBaseUrl(), Url(3));
  EXPECT_EQ(raised, 1);
}

class ApiEnvironmentInTheSharedSuiteTest : public DeviceTest {};

TEST_F(ApiEnvironmentInTheSharedSuiteTest, ChoiceSurvivesARestartThroughTheSuite) {
  {
    // This service is gone at the end of the block, so the choice can reach the second one only
    // through the stored value.
    ApiEnvironmentService service(std::make_shared<SharedDefaultsStore>());
    Wait(service.InitializationTask());
    EXPECT_EQ(service.CurrentBaseUrl(), Url(0));
    service.Select(Url(4));
  }
  EXPECT_EQ(SharedDefaultsStore().GetText("ApiUrl"), "4");
  ApiEnvironmentService restarted(std::make_shared<SharedDefaultsStore>());
  Wait(restarted.InitializationTask());
  EXPECT_EQ(restarted.CurrentBaseUrl(), Url(4));
}

}  // namespace
}  // namespace velkaro::test
