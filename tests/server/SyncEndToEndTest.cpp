#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/PagedSyncService.h"
#include "tests/server/SyncFixture.h"
#include "tests/support/LocalTables.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using testing::LocalTables;

class SyncEndToEndTest : public SyncFixture {
 protected:
  // Each of the six tables holds exactly the current records the server serves; the device's own
  // tables are left to the exchange.
  void ExpectTablesMatchTheServer() {
    const auto api = Api();
    auto entities = Wait(PagedSyncService::DownloadAllPagesA(api));
    std::erase_if(entities, [](const MainEntityRecord& entity) { return entity.State != 1; });
    auto events = Wait(PagedSyncService::DownloadAllPagesC(api));
    std::erase_if(events, [](const EventRecord& event) { return event.Number1 != 1; });
    auto stored = LocalTables::Read(Database());
    EXPECT_EQ(stored[LocalTables::TableOf<MainEntityRecord>()], LocalTables::RowsOf(entities));
    EXPECT_EQ(stored[LocalTables::TableOf<EventRecord>()], LocalTables::RowsOf(events));
    EXPECT_EQ(stored[LocalTables::TableOf<TextMappedRecord>()],
              LocalTables::RowsOf(Wait(PagedSyncService::DownloadWholeListD(api))));
    EXPECT_EQ(stored[LocalTables::TableOf<DataRecord43>()],
              LocalTables::RowsOf(Wait(PagedSyncService::DownloadWholeListE(api))));
    EXPECT_EQ(stored[LocalTables::TableOf<FlattenedRow>()],
              LocalTables::RowsOf(Wait(PagedSyncService::DownloadFlattenedRows(api))));
    EXPECT_EQ(stored[LocalTables::TableOf<DetailRecord>()],
              LocalTables::RowsOf(Wait(PagedSyncService::DownloadAllPagesB(api))));
    EXPECT_FALSE(stored[LocalTables::TableOf<DataRecord24>()].empty());
  }

  size_t Requests(const std::string& operation) const {
    const auto operations = Operations();
    return static_cast<size_t>(std::count(operations.begin(), operations.end(), operation));
  }
};

TEST_F(SyncEndToEndTest, AWorkspaceFillsTheTablesAndEachRunKeepsThemAsTheServerHasThem) {
  coordinator = MakeCoordinator();
  SignIn();
  SeedEveryTable();
  Drive(service->StartWorkspaceAsync(ServedWorkspace()));
  EXPECT_EQ(Requests("Operation02"), 1u);
  ExpectTablesMatchTheServer();

  // Checking the tables downloads them whole too.
  const size_t wholeDownloads = Requests("Operation02");

  // Five changes, the fifth of them no longer current; the latest change of the first run comes
  // again, as changes are those at or after the start date.
  server->AdvanceRecords(5);
  EXPECT_TRUE(Drive(Execute(coordinator->SyncCommand())));
  EXPECT_EQ(Requests("Operation05"), 1u);
  EXPECT_EQ(Requests("Operation02"), wholeDownloads);
  EXPECT_EQ(Lines("entities written").back(), "5 entities written, 1 removed.");
  ExpectTablesMatchTheServer();

  EXPECT_TRUE(Drive(Execute(coordinator->FullSyncCommand())));
  EXPECT_EQ(Requests("Operation02"), wholeDownloads + 2);
  ExpectTablesMatchTheServer();
}

}  // namespace
}  // namespace velkaro::test
