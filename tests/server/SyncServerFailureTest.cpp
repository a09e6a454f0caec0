#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

#include "platform/async/MainLoop.h"
#include "platform/dialogs/DialogService.h"
#include "tests/server/SyncFixture.h"
#include "tests/support/LocalTables.h"

namespace velkaro::test {
namespace {

struct FailureCase {
  const char* Name;
  const char* Operation;
  devserver::RequestFault Fault;
};

// Its name, as the test's name holds it, in place of the case's bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.Name; }

// Each fault lasts past the retries.
const FailureCase kFailureCases[] = {
    {"server errors past the retries", "Operation06", {.Count = 100, .Status = 503}},
    {"a connection dropped at the second page",
     "Operation07",
     {.From = 2, .Count = 100, .Drop = true}},
    {"an unreadable reply", "Operation27", {.Body = "{\"items\":[{\"number64\":"}},
    {"a page without its item list",
     "Operation07",
     {.Body = "{\"totalCount\":1,\"page\":1,\"pageSize\":5000}"}},
    {"a refused token", "Operation29", {.Count = 100, .Status = 401}},
};

class SyncServerFailureTest : public SyncFixture,
                              public ::testing::WithParamInterface<FailureCase> {
 protected:
  // Pages of 20, so the details come in three.
  devserver::DevServerOptions ServerOptions() const override {
    devserver::DevServerOptions options = SyncFixture::ServerOptions();
    options.MaxPageSize = 20;
    return options;
  }
};

TEST_P(SyncServerFailureTest, FailsTheRunAndLeavesTablesAndStartDateAsTheyWere) {
  OpenWorkspace();
  coordinator = MakeCoordinator();
  ASSERT_TRUE(Drive(Execute(coordinator->FullSyncCommand())));
  server->AdvanceRecords(10);
  const std::string tables = testing::LocalTables::Text(Database());
  const auto startDate = StoredStartDate();
  std::atomic<int> completed = 0;
  const auto subscription = coordinator->SyncCompleted().Subscribe([&](auto) { ++completed; });
  auto& dialogs = platform::dialogs::DialogService::Instance();
  const auto overlay = dialogs.ShowLoading(std::string("Synchronising"));
  platform::async::MainLoop::Instance().RunUntilIdle();
  ASSERT_TRUE(dialogs.Loading());

  server->Fault(GetParam().Operation, GetParam().Fault);
  EXPECT_FALSE(Drive(Execute(coordinator->SyncCommand())));
  platform::async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(testing::LocalTables::Text(Database()), tables);
  EXPECT_EQ(StoredStartDate(), startDate);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Lines("The synchronisation failed.").size(), 1u);
  EXPECT_FALSE(dialogs.Loading());
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncServerFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) {
                           std::string name = info.param.Name;
                           for (char& c : name) {
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace velkaro::test
