/*
 * Drives the coordinator's two commands, and a workspace start that triggers it, through success,
 * refusal and failure. The tests compare the command's result with the stored start date, the
 * requests the server logged and the captured lines. Commands go through Execute and Drive, which
 * moves the virtual clock on while the task waits. Where a command needs an open workspace, the
 * workspace is opened before the coordinator is made, as an existing coordinator would fill the
 * tables by itself.
 */
#include "server/SyncCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

#include "platform/async/ProcessEnd.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/ObjectCache.h"
#include "platform/sql/TableQuery.h"
#include "server/PagedSyncService.h"
#include "tests/server/SyncFixture.h"
#include "tests/support/LocalTables.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using platform::core::DateTime;

class SyncCoordinatorTest : public SyncFixture {
 protected:
  // The numbers of the server's current entities.
  std::set<int32_t> ServedCurrentEntities() {
    std::set<int32_t> numbers;
    // This is a whole download and lands in the request log, so a test must copy the log before
    // calling it.
    for (const auto& entity : Wait(PagedSyncService::DownloadAllPagesA(Api()))) {
      if (entity.State == 1) numbers.insert(entity.Number1);
    }
    return numbers;
  }

  static std::set<int32_t> StoredEntities() {
    std::set<int32_t> numbers;
    for (const auto& entity : Database().Table<MainEntityRecord>().ToList()) {
      numbers.insert(entity.Number1);
    }
    return numbers;
  }
};

TEST_F(SyncCoordinatorTest, TheFirstRunDownloadsEverythingAndReplacesTheTables) {
  OpenWorkspace();
  // The seeded rows match no server record, so the comparison of stored and served entities fails
  // if the run merges instead of replacing.
  SeedEveryTable();
  coordinator = MakeCoordinator();
  EXPECT_TRUE(Drive(Execute(coordinator->SyncCommand())));

  const auto operations = Operations();
  for (const char* whole : {"Operation02", "Operation09"}) {
    EXPECT_EQ(std::count(operations.begin(), operations.end(), whole), 1) << whole;
  }
  for (const char* since : {"Operation05", "Operation10"}) {
    EXPECT_EQ(std::count(operations.begin(), operations.end(), since), 0) << since;
  }
  EXPECT_EQ(StoredEntities(), ServedCurrentEntities());
  // Stops the test here if no date was stored, as the next lines dereference it.
  ASSERT_TRUE(StoredStartDate());
  EXPECT_GT(*StoredStartDate(), ReferenceTime - platform::core::TimeSpan::FromDays(30));
  EXPECT_LE(*StoredStartDate(), ReferenceTime);
}

TEST_F(SyncCoordinatorTest, AFullSyncWithoutWorkspaceForgetsTheStartDateAndSendsNothing) {
  SignIn();
  StoreStartDate(ReferenceTime);
  coordinator = MakeCoordinator();
  // Without a workspace the command returns false and does not throw. The start date is gone all
  // the same, so a later run would download everything.
  EXPECT_FALSE(Drive(Execute(coordinator->FullSyncCommand())));
  EXPECT_FALSE(StoredStartDate());
  EXPECT_TRUE(Operations().empty());
}

TEST_F(SyncCoordinatorTest, IsSyncingIsTrueOnceForTheWholeOfAFullRun) {
  OpenWorkspace();
  coordinator = MakeCoordinator();
  // Guards the list in case notifications arrive on another thread than the test's.
  std::mutex mutex;
  std::vector<bool> states;
  const auto subscription = coordinator->IsSyncing().Subscribe([&](bool syncing) {
    std::lock_guard lock(mutex);
    // Repeats of the same value are dropped, but a fall to false between removing the start date
    // and synchronising would still show, as false, true, false, true, false.
    if (states.empty() || states.back() != syncing) states.push_back(syncing);
  });
  EXPECT_TRUE(Drive(Execute(coordinator->FullSyncCommand())));
  std::lock_guard lock(mutex);
  EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
}

TEST_F(SyncCoordinatorTest, SyncCompletedFollowsEveryFinishedRunAndNoOther) {
  OpenWorkspace();
  coordinator = MakeCoordinator();
  std::atomic<int> completed = 0;
  const auto subscription = coordinator->SyncCompleted().Subscribe([&](auto) { ++completed; });
  EXPECT_TRUE(Drive(Execute(coordinator->SyncCommand())));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Drive(Execute(coordinator->FullSyncCommand())));
  EXPECT_EQ(completed, 2);
  // A refused request makes the run return false without throwing. Neither this run nor the one
  // after the workspace has ended may raise the count above 2.
  server->Fault("Operation29", {.Status = 404});
  EXPECT_FALSE(Drive(Execute(coordinator->SyncCommand())));
  Wait(service->EndWorkspaceAsync(true));
  EXPECT_FALSE(Drive(Execute(coordinator->SyncCommand())));
  EXPECT_EQ(completed, 2);
}

TEST_F(SyncCoordinatorTest, AFailingRemovalRunsNoSynchronisationAndIsLogged) {
  OpenWorkspace();
  StoreStartDate(ReferenceTime);
  coordinator = MakeCoordinator();
  // Opening the workspace has already sent requests, so the test compares with this count and not
  // with zero.
  const size_t requests = Operations().size();
  // Makes the next removal in the cache fail, which is how the full command forgets the start
  // date. The error must reach the caller before any request is sent, with the old date still
  // stored.
  platform::cache::ObjectCache::UserAccount().FailNext(platform::cache::CacheOperation::Invalidate);
  EXPECT_THROW(Drive(Execute(coordinator->FullSyncCommand())), platform::cache::CacheStoreError);
  EXPECT_EQ(Operations().size(), requests);
  EXPECT_EQ(StoredStartDate(), ReferenceTime);
  EXPECT_EQ(Lines("The full synchronisation command failed.").size(), 1u);
}

TEST_F(SyncCoordinatorTest, AWorkspaceStartAgainstAFailingServerEmptiesTheTablesAndFails) {
  SignIn();
  SeedEveryTable();
  StoreStartDate(ReferenceTime);
  // Made before the workspace starts, unlike in the command tests, so that it takes part in the
  // start and its failure reaches the start's task.
  coordinator = MakeCoordinator();
  // A hundred failures outlast the retries; the run would recover from a small number such as two.
  server->Fault("Operation06", {.Count = 100, .Status = 503});
  const auto start = service->StartWorkspaceAsync(ServedWorkspace());
  std::string chain;
  try {
    Drive(start);
  } catch (...) {
    chain = Chain(std::current_exception());
  }
  // The chain stays empty if nothing was thrown, so this also fails when the start succeeds.
  EXPECT_NE(chain.find("core::Error"), std::string::npos) << chain;
  EXPECT_EQ(StoredRows(), 0u);
  EXPECT_FALSE(StoredStartDate());
  EXPECT_EQ(Lines("The synchronisation failed.").size(), 1u);
}

// Once the app's end has begun a run starts nothing: no download, not even one the transport
// would refuse. The end is for good, so it runs in a child process of its own.
TEST_F(SyncCoordinatorTest, NoRunStartsOnceTheAppsEndHasBegun) {
  // In this style the child process runs the test binary again from the start of this test, which
  // suits a process that already has threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  OpenWorkspace();
  coordinator = MakeCoordinator();
  // The child's variables are lost to the parent, so the results travel as text on stderr, matched
  // by the pattern, and as the exit code.
  EXPECT_EXIT(
      {
        const size_t requests = Operations().size();
        platform::async::ProcessEnd::Begin(platform::core::TimeSpan::FromSeconds(10));
        const bool ran = Drive(Execute(coordinator->SyncCommand()));
        std::fprintf(stderr, "ran %d requests %zu downloads %zu\n", ran ? 1 : 0,
                     Operations().size() - requests, Lines("The downloads start.").size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "ran 0 requests 0 downloads 0");
}

}  // namespace
}  // namespace velkaro::test
