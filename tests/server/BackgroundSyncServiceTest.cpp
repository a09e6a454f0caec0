/*
 * Runs BackgroundSyncService through the two triggers it reacts to, a run of the shared
 * BackgroundWorkService and a regained connection. The fixture subscribes to the finish event and
 * records how often and on which thread it was raised, while telemetry and logs show how a failure
 * is reported. Tests choose what the locator gives for SyncCoordinator: a working one, a factory
 * that notes being asked, or a factory that throws. The last test puts two more services on the
 * same work object and blocks the main thread on it.
 */
#include "server/BackgroundSyncService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/ios/app/Connectivity.h"
#include "platform/locator/Locator.h"
#include "platform/telemetry/MemoryRecorder.h"
#include "platform/telemetry/Telemetry.h"
#include "server/AsyncOperationsService.h"
#include "server/BackgroundBenchmarkService.h"
#include "server/BackgroundWorkService.h"
#include "server/PersistedFlagSettings.h"
#include "tests/server/DeviceStores.h"
#include "tests/server/RegistrationDoubles.h"
#include "tests/server/SyncFixture.h"

namespace velkaro::test {
namespace {

using platform::core::TimeSpan;
using platform::telemetry::Telemetry;
using platform::telemetry::TelemetryRecordType;

class BackgroundSyncServiceTest : public SyncFixture {
 protected:
  void SetUp() override {
    SyncFixture::SetUp();
    // Telemetry is one instance for the whole process, so records and sinks from an earlier test
    // are cleared before this one starts it.
    Telemetry::Instance().Reset();
    Telemetry::Instance().Start("test-secret", platform::telemetry::TelemetryKinds::Analytics);
    Telemetry::Instance().AddSink(recorder);
    // Replaces the objects made by the member initializers. The sync service is built on the new
    // work object, so work->RunAsync() reaches it.
    work = std::make_shared<BackgroundWorkService>();
    sync = std::make_shared<BackgroundSyncService>(work, service);
    platform::locator::Locator::Current().RegisterConstant<IBackgroundWorkService>(work);
    finished = sync->BackgroundSyncFinished().Subscribe([this](const platform::core::EventArgs&) {
      onPool = platform::async::ThreadPool::Shared().IsWorkerThread();
      ++finishedRuns;
      // Completed last, so a test that waits on firstFinish already sees onPool and the count.
      // TrySetResult lets later finishes pass without an error.
      firstFinish.TrySetResult();
    });
  }
  void TearDown() override {
    // The handler captures this, so it is disconnected before anything it touches goes away.
    finished.Disconnect();
    sync.reset();
    work.reset();
    Telemetry::Instance().Reset();
    // Connectivity is shared by the process as well. It is set back only after the fixture has let
    // go of the sync service, so the change is not meant for it.
    platform::ios::Connectivity::Current().SetConnected(true);
    SyncFixture::TearDown();
  }

  // Left to each test instead of SetUp, because some register a lazy factory to watch or break the
  // lookup.
  void RegisterCoordinator() {
    coordinator = MakeCoordinator();
    platform::locator::Locator::Current().RegisterConstant<SyncCoordinator>(coordinator);
  }
  std::vector<platform::telemetry::TelemetryRecord> AnalyticsEvents() {
    // Flushed first so that records still queued reach the recorder before it is read.
    Telemetry::Instance().Flush();
    std::vector<platform::telemetry::TelemetryRecord> events;
    for (const auto& record : recorder->Records()) {
      if (record.Type == TelemetryRecordType::Event) events.push_back(record);
    }
    return events;
  }
  long Count(const std::string& operation) const {
    const auto operations = Operations();
    return std::count(operations.begin(), operations.end(), operation);
  }

  std::shared_ptr<platform::telemetry::MemoryRecorder> recorder =
      std::make_shared<platform::telemetry::MemoryRecorder>();
  // Declared before sync, whose initializer takes it.
  std::shared_ptr<BackgroundWorkService> work = std::make_shared<BackgroundWorkService>();
  std::shared_ptr<BackgroundSyncService> sync =
      std::make_shared<BackgroundSyncService>(work, service);
  std::atomic<int> finishedRuns{0};
  std::atomic<bool> onPool{false};
  platform::async::TaskCompletionSource<> firstFinish;
  platform::core::Connection finished;
};

TEST_F(BackgroundSyncServiceTest, WithoutAWorkspaceTheCoordinatorIsNotAsked) {
  // Signed in but with no workspace open, so the missing workspace is the only reason to stop.
  SignIn();
  bool asked = false;
  platform::locator::Locator::Current().RegisterLazy<SyncCoordinator>([&] {
    asked = true;
    return MakeCoordinator();
  });
  Drive(work->RunAsync());
  EXPECT_FALSE(asked);
  EXPECT_EQ(finishedRuns, 0);
  // The two log lines show that the service did start and then stopped by its own decision, not
  // that it was never called.
  EXPECT_EQ(Lines("Background synchronisation at").size(), 1u);
  EXPECT_EQ(Lines("nothing to synchronise").size(), 1u);
}

TEST_F(BackgroundSyncServiceTest, WithAWorkspaceOneRunThenOneFinish) {
  OpenWorkspace();
  RegisterCoordinator();
  Drive(work->RunAsync());
  EXPECT_EQ(Count("Operation02"), 1);
  EXPECT_EQ(finishedRuns, 1);
  // The finish event is raised on a pool worker, so subscribers cannot count on being on the main
  // thread.
  EXPECT_TRUE(onPool);
  EXPECT_TRUE(StoredStartDate());
}

TEST_F(BackgroundSyncServiceTest, AFailingRunIsReportedAndLoggedButEndsTheWork) {
  OpenWorkspace();
  platform::locator::Locator::Current().RegisterLazy<SyncCoordinator>(
      []() -> std::shared_ptr<SyncCoordinator> {
        // Thrown while the coordinator is looked up, so the failure comes before any
        // synchronisation has begun.
        throw platform::core::InvalidOperationError("The coordinator cannot be made.");
      });
  // The error stays inside the service: the work's task ends normally, and only telemetry and the
  // log tell of it.
  EXPECT_NO_THROW(Drive(work->RunAsync()));
  EXPECT_EQ(finishedRuns, 0);
  const auto events = AnalyticsEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Name, BackgroundSyncService::FailureEvent);
  ASSERT_EQ(events[0].Properties.size(), 2u);
  // Properties are compared by position: the full type name with its namespaces first, then the
  // end of the stack text.
  EXPECT_EQ(events[0].Properties[0],
            std::make_pair(std::string(BackgroundSyncService::FailureTypeKey),
                           std::string("platform::core::InvalidOperationError")));
  EXPECT_EQ(events[0].Properties[1].first, BackgroundSyncService::FailureStackKey);
  EXPECT_FALSE(events[0].Properties[1].second.empty());
  EXPECT_LE(events[0].Properties[1].second.size(), BackgroundSyncService::StackTailLength);
  size_t errors = 0;
  for (const auto& record : logs->Records()) {
    // Adds 1 for a record that matches both conditions, so errors logged under other names do not
    // count.
    errors += record.LoggerName == "BackgroundSyncService" && record.HasError();
  }
  EXPECT_EQ(errors, 1u);
}

TEST(BackgroundSyncStackTailTest, KeepsTheLast63CharactersOfTheStackText) {
  const std::string shortText(40, 'a');
  EXPECT_EQ(BackgroundSyncService::StackTail(shortText), shortText);
  std::string longText(137, 'x');
  // 10 digits, 26 small letters, 26 capitals and the "!" make 63 characters; with the 137 before
  // them the text has 200, and exactly this part must remain.
  const std::string tail = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!";
  longText += tail;
  ASSERT_EQ(longText.size(), 200u);
  EXPECT_EQ(BackgroundSyncService::StackTail(longText), tail);
  // An exception can come without any stack text. The result is then empty, which is not an error.
  EXPECT_EQ(BackgroundSyncService::StackTail(std::make_exception_ptr(std::runtime_error("x"))), "");
}

TEST_F(BackgroundSyncServiceTest, ARegainedConnectionAfterAStaleRunSynchronisesOnce) {
  OpenWorkspace();
  RegisterCoordinator();
  StoreStartDate(ReferenceTime - TimeSpan::FromHours(2));
  // Goes offline first, because only a change from offline to online counts as a regained
  // connection.
  platform::ios::Connectivity::Current().SetConnected(false);
  platform::ios::Connectivity::Current().SetConnected(true);
  // No call here returns a task for this run, as the connection change starts it, so the test
  // waits for the first finish event instead.
  Drive(firstFinish.GetTask());
  EXPECT_EQ(finishedRuns, 1);
  // The changes since the stored date, downloaded once.
  EXPECT_EQ(Count("Operation05"), 1);
}

TEST_F(BackgroundSyncServiceTest, TheMainThreadBlockedOnTheWorkOfAllThreeServicesGetsItBack) {
  OpenWorkspace();
  RegisterCoordinator();
  DeviceStores stores({std::string(AsyncOperationsService::RegistrationEntry),
                       std::string(BackgroundBenchmarkService::DurationsEntry),
                       std::string(BackgroundBenchmarkService::LastRunEntry)});
  // Stored before the registration service is built, so that it has a registration to send when
  // the work runs.
  CoreRecord record;
  record.TextTwo = "token-1";
  record.TextThree = "apns";
  platform::async::Wait(
      stores.Store->SetAsync(std::string(AsyncOperationsService::RegistrationEntry), record));
  const auto sink = std::make_shared<RecordingSink>();
  // Not used again below, but holding it keeps the service alive while its part goes on after the
  // run.
  const auto registration = std::make_shared<AsyncOperationsService>(
      std::make_shared<PersistedFlagSettings>(), service, contextService, work, clients, sink,
      stores.Store, std::make_shared<FixedNotificationOptions>(),
      std::make_shared<RecordingTelemetry>());
  // Its entries are still empty in this store, so a benchmark is due and must add exactly one
  // duration.
  const auto benchmark = std::make_shared<BackgroundBenchmarkService>(stores.Store, work);

  // As the background fetch does: on the main thread, which nothing pumps meanwhile.
  platform::async::Wait(work->RunAsync());
  EXPECT_EQ(finishedRuns, 1);
  EXPECT_EQ(benchmark->Durations().size(), 1u);
  // The registration's part runs on without the raiser waiting for it.
  ASSERT_TRUE(sink->WaitFor(1));
  // Read only after the sink has reported, since the end of the work does not mean that the
  // registration has arrived.
  EXPECT_EQ(server->Registrations().size(), 1u);
}

}  // namespace
}  // namespace velkaro::test
