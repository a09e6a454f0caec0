#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/async/MainLoop.h"
#include "platform/dialogs/DialogService.h"
#include "tests/server/SyncFixture.h"
#include "tests/support/CaseName.h"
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

// A full synchronisation done, with pages of 20, so the details come in three; then the server's
// records move on for the next run.
class SyncFailureFixture : public SyncFixture {
 protected:
  devserver::DevServerOptions ServerOptions() const override {
    devserver::DevServerOptions options = SyncFixture::ServerOptions();
    options.MaxPageSize = 20;
    return options;
  }

  void SyncFullyAndMoveOn() {
    OpenWorkspace();
    coordinator = MakeCoordinator();
    ASSERT_TRUE(Drive(Execute(coordinator->FullSyncCommand())));
    server->AdvanceRecords(10);
  }
};

class SyncServerFailureTest : public SyncFailureFixture,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SyncServerFailureTest, FailsTheRunAndLeavesTablesAndStartDateAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(SyncFullyAndMoveOn());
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
                         [](const auto& info) { return testing::CaseName(info.param.Name); });

// A reply whose list holds count rows of the same text, between its opening and its end.
std::string Rows(std::string_view opening, int count, std::string_view row, std::string_view end) {
  std::string body(opening);
  body.reserve(opening.size() + (row.size() + 1) * count + end.size());
  for (int i = 0; i < count; ++i) {
    if (i > 0) body += ',';
    body += row;
  }
  body += end;
  return body;
}

constexpr int kEmptyRows = 700'000;

// A page of count sound events, each its own.
std::string EventChanges(int count) {
  std::string body = R"({"totalCount":)" + std::to_string(count) + R"(,"page":1,"pageSize":)" +
                     std::to_string(count) + R"(,"items":[)";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) body += ',';
    body += R"({"ref1":"E-)" + std::to_string(i) + R"(","kind":"HealthEvent","number1":)" +
            std::to_string(i) + "}";
  }
  return body + "]}";
}

struct RefusedReply {
  const char* Name;
  const char* Operation;
  // Made when the case runs, so that the program's other tests do not build its megabytes.
  std::string (*Body)();
  // Part of the logged failure's message.
  const char* Reason;
};

// Its name, as the test's name holds it, in place of the case's bytes.
void PrintTo(const RefusedReply& reply, std::ostream* out) { *out << reply.Name; }

const RefusedReply kRefusedReplies[] = {
    {"a page of empty details", "Operation07",
     [] {
       return Rows(R"({"totalCount":700000,"page":1,"pageSize":5000,"number4":0,"items":[)",
                   kEmptyRows, "{}", "]}");
     },
     "holds more than 5000 elements"},
    {"a page of empty entity changes", "Operation05",
     [] {
       return Rows(R"({"totalCount":700000,"page":1,"pageSize":5000,"items":[)", kEmptyRows, "{}",
                   "]}");
     },
     "holds more than 5000 elements"},
    {"a page of more event changes than asked for", "Operation10",
     [] { return EventChanges(5001); }, "holds more than 5000 elements"},
    {"a list of empty subjects", "Operation27", [] { return Rows("[", kEmptyRows, "{}", "]"); },
     "would take more than"},
    {"a parameter group of empty children", "Operation28",
     [] { return Rows(R"({"items":[{"key":"Standard","children":[)", kEmptyRows, "{}", "]}]}"); },
     "would take more than"},
};

class SyncRefusedReplyTest : public SyncFailureFixture,
                             public ::testing::WithParamInterface<RefusedReply> {};

// A reply's rows are bounded by what was asked: a page by its page size, any reply by its size.
// A reply beyond them fails the run before anything is stored, and the failure says why.
TEST_P(SyncRefusedReplyTest, RefusesTheReplyStoresNothingAndSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(SyncFullyAndMoveOn());
  const std::string tables = testing::LocalTables::Text(Database());
  const auto startDate = StoredStartDate();
  logs->Clear();

  server->Fault(GetParam().Operation, {.Body = GetParam().Body()});
  EXPECT_FALSE(Drive(Execute(coordinator->SyncCommand())));
  EXPECT_EQ(testing::LocalTables::Text(Database()), tables);
  EXPECT_EQ(StoredStartDate(), startDate);
  const auto failures = Lines("The synchronisation failed.");
  ASSERT_EQ(failures.size(), 1u);
  for (const auto& record : logs->Records()) {
    if (record.Text != failures.front()) continue;
    EXPECT_NE(record.ErrorCauses.find("platform::net::ReplyTooLargeError"), std::string::npos)
        << record.ErrorCauses;
    EXPECT_NE(record.ErrorCauses.find(GetParam().Reason), std::string::npos) << record.ErrorCauses;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncRefusedReplyTest, ::testing::ValuesIn(kRefusedReplies),
                         [](const auto& info) { return testing::CaseName(info.param.Name); });

}  // namespace
}  // namespace velkaro::test
