#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/sql/TableQuery.h"
#include "server/PagedSyncService.h"
#include "tests/server/SyncFixture.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using platform::core::DateTime;

// The requests one run makes, each once: the entities and events come whole or as changes.
const std::map<std::string, std::string> kRunRequests = {
    {"Operation02", "entities"}, {"Operation05", "entities"},   {"Operation06", "labels"},
    {"Operation07", "details"},  {"Operation09", "events"},     {"Operation10", "events"},
    {"Operation27", "subjects"}, {"Operation28", "parameters"}, {"Operation29", "rights"},
    {"Operation30", "window"},   {"Operation31", "upload"}};

// Runs seen in the request log, each request its operation.
using RunRequests = std::vector<devserver::RequestLogEntry>;

class SyncOverlapTest : public SyncFixture {
 protected:
  void SetUp() override {
    SyncFixture::SetUp();
    OpenWorkspace();
    coordinator = MakeCoordinator();
    dates_ = coordinator->SyncCompleted().Subscribe([this](auto) {
      std::lock_guard lock(mutex_);
      written_.push_back(*StoredStartDate());
    });
    EXPECT_TRUE(Drive(Execute(coordinator->FullSyncCommand())));
    server->AdvanceRecords(5);
    // The next run's changes of the entities take long enough for others to try to join it.
    server->Fault("Operation05", {.Delay = std::chrono::milliseconds(300)});
  }

  // The i-th request of each kind belongs to the i-th run; every kind comes once per run.
  std::vector<RunRequests> Runs() const {
    std::map<std::string, size_t> seen;
    std::vector<RunRequests> runs;
    for (const auto& entry : server->RequestLog()) {
      const auto kind = kRunRequests.find(entry.Operation);
      if (kind == kRunRequests.end()) continue;
      const size_t run = seen[kind->second]++;
      if (runs.size() <= run) runs.resize(run + 1);
      runs[run].push_back(entry);
    }
    return runs;
  }

  // Every request of a run was answered before the next run's first one arrived.
  void ExpectRunsInTurn(size_t count) const {
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), count);
    for (size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE("run " + std::to_string(i));
      std::set<std::string> kinds;
      for (const auto& entry : runs[i]) kinds.insert(kRunRequests.at(entry.Operation));
      EXPECT_EQ(kinds.size(), 9u);
      if (i == 0) continue;
      uint64_t lastAnswer = 0;
      for (const auto& entry : runs[i - 1]) lastAnswer = std::max(lastAnswer, entry.Answered);
      for (const auto& entry : runs[i]) EXPECT_GT(entry.Received, lastAnswer) << entry.Operation;
    }
  }

  void ExpectStartDateNeverMovedBack() {
    std::lock_guard lock(mutex_);
    EXPECT_TRUE(std::is_sorted(written_.begin(), written_.end()));
    EXPECT_EQ(written_.back(), *StoredStartDate());
  }

  std::mutex mutex_;
  std::vector<DateTime> written_;
  platform::core::Connection dates_;
};

TEST_F(SyncOverlapTest, TwoRunsAtOnceTakeTurns) {
  const auto first = Execute(coordinator->SyncCommand());
  const auto second = Execute(coordinator->SyncCommand());
  EXPECT_TRUE(Drive(first));
  EXPECT_TRUE(Drive(second));
  ExpectRunsInTurn(3);
  ExpectStartDateNeverMovedBack();
}

TEST_F(SyncOverlapTest, AFullSyncBesideARunForgetsTheStartDateOnlyAfterIt) {
  const auto run = Execute(coordinator->SyncCommand());
  const auto full = Execute(coordinator->FullSyncCommand());
  EXPECT_TRUE(Drive(run));
  EXPECT_TRUE(Drive(full));
  ExpectRunsInTurn(3);
  // The full run downloads the entities whole.
  const auto last = Runs().at(2);
  EXPECT_TRUE(std::any_of(last.begin(), last.end(),
                          [](const auto& entry) { return entry.Operation == "Operation02"; }));
  ExpectStartDateNeverMovedBack();
}

TEST_F(SyncOverlapTest, AWorkspaceStartDuringARunEmptiesTheTablesOnlyAfterIt) {
  const auto run = Execute(coordinator->SyncCommand());
  const auto workspaces = Wait(Api()->Operation01()).Items;
  Drive(service->StartWorkspaceAsync(workspaces.at(1)));
  EXPECT_TRUE(Drive(run));
  ExpectRunsInTurn(3);
  ExpectStartDateNeverMovedBack();
  size_t current = 0;
  for (const auto& entity : Wait(PagedSyncService::DownloadAllPagesA(Api()))) {
    if (entity.State == 1) ++current;
  }
  EXPECT_EQ(Database().Table<MainEntityRecord>().ToList().size(), current);
}

// The main thread blocks here on a run that waits for another one: nothing the runs await may
// need it.
TEST_F(SyncOverlapTest, AMainThreadBlockedOnAWaitingRunIsNeverNeeded) {
  const auto run = Execute(coordinator->SyncCommand());
  EXPECT_TRUE(platform::async::WaitFor(Execute(coordinator->SyncCommand()),
                                       platform::core::TimeSpan::FromSeconds(30)));
  EXPECT_TRUE(Drive(run));
  ExpectRunsInTurn(3);
}

}  // namespace
}  // namespace velkaro::test
