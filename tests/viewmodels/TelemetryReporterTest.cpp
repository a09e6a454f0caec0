/*
 * Tests how the reporter starts telemetry from the configuration and how it adds context to
 * events, and also how TaskBatch waits for its tasks. An event takes the user name and key from
 * the shell state and the start-up value from the benchmark, then goes through the process-wide
 * Telemetry instance to the recorder. The store begins closed, so the benchmark loads only once a
 * test opens it. Events are completed in the background, which is why the tests poll for records
 * and log lines.
 */
#include "viewmodels/TelemetryReporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/telemetry/MemoryRecorder.h"
#include "platform/telemetry/Telemetry.h"
#include "server/BackgroundBenchmarkService.h"
#include "server/BackgroundWorkService.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/MemoryStore.h"
#include "viewmodels/TaskBatch.h"

namespace velkaro {
namespace {

using platform::async::Task;
using platform::async::TaskCompletionSource;
using platform::json::Configuration;
using platform::telemetry::Telemetry;
using platform::telemetry::TelemetryKinds;
using platform::telemetry::TelemetryProperties;
using platform::telemetry::TelemetryRecord;
using platform::telemetry::TelemetryRecordType;

class TelemetryReporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Telemetry is shared by the process, so the state of an earlier test is dropped before this
    // recorder is added.
    Telemetry::Instance().Reset();
    Telemetry::Instance().AddSink(recorder_);
    platform::locator::LogManager::Instance()->SetSink(logs_);
    // The events are expected to carry the average of these durations, (40 + 60) / 2 = 50.
    store_->Put(std::string(BackgroundBenchmarkService::DurationsEntry), "[40,60]");
    shell_->StoredUserName = "alice";
    shell_->OpenWorkspace = WorkspaceInfo{.RefreshText = "key-7", .DisplayName = "Alice"};
  }
  void TearDown() override {
    // A test may end with the store still closed, and the wait for Ready() would then not return.
    // The flush comes before the reset so that nothing is still on its way to the recorder.
    store_->Open();
    platform::async::Wait(benchmark_->Ready());
    Telemetry::Instance().Flush();
    Telemetry::Instance().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  TelemetryReporter Make(std::string_view configuration) {
    return TelemetryReporter(shell_, benchmark_, Configuration::FromJsonText(configuration));
  }
  // The records of the given type once count of them have been written.
  std::vector<TelemetryRecord> Records(TelemetryRecordType type, size_t count) {
    // Returns whatever was found when the time is up, so callers must check the size before they
    // index. With a count of 0 it looks once and returns at once, which is how tests check that
    // nothing has been recorded.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
      Telemetry::Instance().Flush();
      std::vector<TelemetryRecord> found;
      for (auto& record : recorder_->Records()) {
        if (record.Type == type) found.push_back(std::move(record));
      }
      if (found.size() >= count || std::chrono::steady_clock::now() > giveUp) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  int ReporterLines() const {
    int lines = 0;
    for (const auto& record : logs_->Records()) lines += record.LoggerName == "TelemetryReporter";
    return lines;
  }

  static constexpr std::string_view Configured = R"({"Analytics":{"Secret":"s3cret"}})";
  const std::shared_ptr<platform::telemetry::MemoryRecorder> recorder_ =
      std::make_shared<platform::telemetry::MemoryRecorder>();
  const std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
  const std::shared_ptr<testing::FakeShellState> shell_ =
      std::make_shared<testing::FakeShellState>();
  // Declared before benchmark_, whose initializer uses it; members are initialized in the order of
  // declaration.
  const std::shared_ptr<testing::MemoryStore> store_ = std::make_shared<testing::MemoryStore>(true);
  const std::shared_ptr<BackgroundBenchmarkService> benchmark_ =
      std::make_shared<BackgroundBenchmarkService>(store_,
                                                   std::make_shared<BackgroundWorkService>());
};

TEST_F(TelemetryReporterTest, AConfiguredSecretStartsAnalyticsAndCrashReports) {
  store_->Open();
  const TelemetryReporter reporter = Make(Configured);
  const auto starts = Records(TelemetryRecordType::Start, 1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Kinds, (std::vector<std::string>{"analytics", "crashes"}));
  EXPECT_EQ(ReporterLines(), 0);
}

TEST_F(TelemetryReporterTest, WithoutASecretNothingStartsButEventsStillGoToTheLaunchedClient) {
  store_->Open();
  // No section, a section without a secret, a blank secret, and a plain string in place of the
  // section. Each must give one log line and no start.
  for (const std::string_view configuration :
       {R"({})", R"({"Analytics":{}})", R"({"Analytics":{"Secret":" "}})",
        R"({"Analytics":"s3cret"})"}) {
    SCOPED_TRACE(configuration);
    // Cleared in every round, as otherwise the second configuration would count two lines.
    logs_->Clear();
    recorder_->Clear();
    const TelemetryReporter reporter = Make(configuration);
    EXPECT_EQ(ReporterLines(), 1);
    Telemetry::Instance().Flush();
    EXPECT_TRUE(Records(TelemetryRecordType::Start, 0).empty());
  }
  Telemetry::Instance().Start("launch", TelemetryKinds::Analytics);
  // The reporter is a temporary and is destroyed at the end of this statement; its event must
  // arrive all the same.
  Make("{}").TrackEvent("Opened", {});
  EXPECT_EQ(Records(TelemetryRecordType::Event, 1).size(), 1u);
}

TEST_F(TelemetryReporterTest, EventsCarryTheCallersPairsThenTheContext) {
  store_->Open();
  TelemetryReporter reporter = Make(Configured);
  // A repeated key keeps its first place and its last value; a context key replaces the caller's.
  reporter.TrackEvent(
      "Opened",
      {{"a", "1"}, {std::string(TelemetryReporter::UserNameKey), "caller"}, {"a", "2"}, {"b", ""}});
  const auto events = Records(TelemetryRecordType::Event, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Name, "Opened");
  // "a" stays first with the later value "2", and the user name keeps second place but changes
  // from "caller" to "alice". The empty value of "b" is kept, and the two context keys the caller
  // did not give follow at the end.
  EXPECT_EQ(events[0].Properties,
            (TelemetryProperties{{"a", "2"},
                                 {std::string(TelemetryReporter::UserNameKey), "alice"},
                                 {"b", ""},
                                 {std::string(TelemetryReporter::StartupValueKey), "50"},
                                 {std::string(TelemetryReporter::UserKeyKey), "key-7"}}));
}

TEST_F(TelemetryReporterTest, AnEmptyOrMissingUserNameOrKeyIsLeftOut) {
  store_->Open();
  TelemetryReporter reporter = Make(Configured);
  // Empty strings, a workspace without a key, and no workspace at all. In each case the properties
  // are left out instead of being sent empty, and only the start-up value remains.
  const std::vector<std::pair<std::optional<std::string>, std::optional<WorkspaceInfo>>> cases = {
      {"", WorkspaceInfo{.RefreshText = ""}},
      {std::nullopt, WorkspaceInfo{}},
      {std::nullopt, std::nullopt}};
  for (size_t i = 0; i < cases.size(); ++i) {
    shell_->StoredUserName = cases[i].first;
    shell_->OpenWorkspace = cases[i].second;
    reporter.TrackEvent("Case" + std::to_string(i), {});
    // The recorder is not cleared between cases, so case i is complete at i + 1 events and is
    // found at index i.
    const auto events = Records(TelemetryRecordType::Event, i + 1);
    ASSERT_EQ(events.size(), i + 1);
    EXPECT_EQ(events[i].Properties,
              (TelemetryProperties{{std::string(TelemetryReporter::StartupValueKey), "50"}}));
  }
}

TEST_F(TelemetryReporterTest, AnEventWaitsForTheStartUpBenchmarkToLoad) {
  TelemetryReporter reporter = Make(Configured);
  reporter.TrackEvent("Early", {});
  // Waiting for the start first makes sure that a missing event is not just due to analytics not
  // running yet.
  Records(TelemetryRecordType::Start, 1);
  // Gives an event that does not wait for the benchmark time to turn up before its absence is
  // checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(Records(TelemetryRecordType::Event, 0).empty());
  store_->Open();
  const auto events = Records(TelemetryRecordType::Event, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Properties[0],
            std::make_pair(std::string(TelemetryReporter::StartupValueKey), std::string("50")));
}

TEST_F(TelemetryReporterTest, AnEventThatCannotBeCompletedIsDroppedWithALogLine) {
  store_->Open();
  TelemetryReporter reporter = Make(Configured);
  // Makes reading the workspace fail, so the event's context cannot be put together.
  shell_->WorkspaceFailure = std::make_exception_ptr(std::runtime_error("state unreadable"));
  reporter.TrackEvent("Lost", {});
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The line is written in the background, so it is polled for, with a limit that turns a missing
  // line into a failure instead of a hang.
  while (ReporterLines() == 0 && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(ReporterLines(), 1);
  EXPECT_EQ(logs_->Records().back().ErrorMessage, "state unreadable");
  shell_->WorkspaceFailure = nullptr;
  reporter.TrackEvent("Kept", {});
  const auto events = Records(TelemetryRecordType::Event, 1);
  // One event in total proves both that "Lost" was not recorded and that the failure did not stop
  // later events.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Name, "Kept");
}

TEST(TaskBatchTest, CompletesWhenTheLastTaskHasAndReportsTheFailures) {
  // An empty batch has nothing to wait for and must complete without an error.
  EXPECT_NO_THROW(platform::async::Wait(TaskBatch().WhenAllAsync()));

  TaskCompletionSource<> first;
  TaskCompletionSource<> second;
  TaskBatch batch;
  batch.Tasks = {first.GetTask(), second.GetTask()};
  const Task<> all = batch.WhenAllAsync();
  // The failure comes first on purpose: the batch must stay open while the other task is pending
  // and report the error, wrapped in an AggregateError, only after both have ended.
  second.TrySetError(std::make_exception_ptr(std::runtime_error("lost")));
  EXPECT_FALSE(all.IsCompleted());
  first.TrySetResult();
  EXPECT_THROW(platform::async::Wait(all), platform::core::AggregateError);
}

}  // namespace
}  // namespace velkaro
