/*
 * Drives a telemetry client with an in-memory sink attached and checks which calls become records,
 * in what order and with what content. Start enables the chosen kinds and is itself recorded, so
 * expected counts include one record for each start. The tests flush the client before reading a
 * sink, except for the crash report, which must be there without it. Further sinks cover a write
 * that throws and a file with one JSON object per line.
 */
#include "platform/telemetry/Telemetry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/async/UnhandledError.h"
#include "platform/core/Error.h"
#include "platform/telemetry/CrashRecorder.h"
#include "platform/telemetry/JsonLinesSink.h"
#include "platform/telemetry/MemoryRecorder.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::telemetry {
namespace {

// Passed to Start as the key and later searched for in the JSON lines, so it must not occur in any
// other tested value.
constexpr std::string_view kSecret = "s3cr3t-app-key";

class TelemetryTest : public ::testing::Test {
 protected:
  void SetUp() override { client.AddSink(recorder); }
  // Flushes first, so that records still on their way to the sink are counted.
  std::vector<TelemetryRecord> Records() {
    client.Flush();
    return recorder->Records();
  }

  Telemetry client;
  std::shared_ptr<MemoryRecorder> recorder = std::make_shared<MemoryRecorder>();
};

TEST_F(TelemetryTest, CallsBeforeStartAreDropped) {
  // Nothing has been started, so neither the event nor the error may leave a record, even after a
  // flush.
  client.TrackEvent("early");
  client.TrackError(std::make_exception_ptr(core::InvalidOperationError("early")));
  EXPECT_FALSE(client.IsStarted());
  EXPECT_TRUE(Records().empty());
}

TEST_F(TelemetryTest, RecordsEventsInOrderWithTheirProperties) {
  client.Start(kSecret, TelemetryKinds::Analytics | TelemetryKinds::Crashes);
  client.TrackEvent("AppStarted");
  client.TrackEvent("UnhandledObject", {{"SenderType", "Worker"}, {"ObjectType", "int"}});
  const std::vector<TelemetryRecord> records = Records();
  // One record for the start and one for each of the two events.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Type, TelemetryRecordType::Start);
  EXPECT_EQ(records[0].Kinds, (std::vector<std::string>{"analytics", "crashes"}));
  EXPECT_EQ(records[1].Name, "AppStarted");
  EXPECT_TRUE(records[1].Properties.empty());
  EXPECT_EQ(records[2].Properties,
            (TelemetryProperties{{"SenderType", "Worker"}, {"ObjectType", "int"}}));
}

TEST_F(TelemetryTest, ErrorsCarryTheirInnerChain) {
  client.Start(kSecret, TelemetryKinds::Crashes);
  // The outer error wraps an aggregate that wraps two errors. The chain lists them from the
  // outside in: the outer error at 0, the aggregate at 1 and its two members at 2 and 3, in the
  // order given.
  const auto aggregate = std::make_exception_ptr(
      core::AggregateError({std::make_exception_ptr(core::FormatError("bad text")),
                            std::make_exception_ptr(std::runtime_error("plain"))}));
  client.TrackError(std::make_exception_ptr(core::InvalidOperationError("unobserved", aggregate)));
  // Only Crashes was started, so this event is dropped and the count below stays at two.
  client.TrackEvent("not enabled");
  const std::vector<TelemetryRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  const std::vector<ErrorDescription>& chain = records[1].Errors;
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_EQ(chain[0].TypeName, "platform::core::InvalidOperationError");
  EXPECT_EQ(chain[0].Message, "unobserved");
  EXPECT_FALSE(chain[0].StackText.empty());
  EXPECT_EQ(chain[1].TypeName, "platform::core::AggregateError");
  EXPECT_EQ(chain[2].Message, "bad text");
  EXPECT_EQ(chain[3].TypeName, "std::runtime_error");
  EXPECT_EQ(chain[3].Message, "plain");
}

TEST_F(TelemetryTest, ASecondStartMergesKindsAndIsRecorded) {
  client.Start(kSecret, TelemetryKinds::Crashes);
  client.Start("another", TelemetryKinds::Analytics);
  // The second start adds its kinds to the first instead of replacing them, which is why an event
  // is now accepted.
  EXPECT_EQ(client.Kinds(), TelemetryKinds::Analytics | TelemetryKinds::Crashes);
  client.TrackEvent("now allowed");
  const std::vector<TelemetryRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].Type, TelemetryRecordType::Start);
  EXPECT_EQ(records[2].Name, "now allowed");
}

class FailingSink final : public ITelemetrySink {
 public:
  // Throws for every record, the one for the start included.
  void Write(const TelemetryRecord&) override { throw std::runtime_error("disk full"); }
};

TEST_F(TelemetryTest, AFailingSinkIsSwallowedAndOthersStillGetTheRecord) {
  client.AddSink(std::make_shared<FailingSink>());
  client.Start(kSecret, TelemetryKinds::Analytics);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this] {
      for (int i = 0; i < 50; ++i) client.TrackEvent("e");
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Four threads send 50 events each, and the start adds one more.
  EXPECT_EQ(Records().size(), 201u);
}

TEST_F(TelemetryTest, TheJsonLinesFileHoldsOneObjectPerRecordAndNoSecret) {
  const ios::tests::TempFolder folder;
  // The test does not create "sub" itself, so the sink has to make the missing directory.
  const std::filesystem::path file = folder.Path() / "sub" / "telemetry.jsonl";
  client.AddSink(std::make_shared<JsonLinesSink>(file));
  client.Start(kSecret, TelemetryKinds::Analytics | TelemetryKinds::Crashes);
  client.TrackEvent("Loaded", {{"Page", "Root \"flyout\""}});
  client.TrackError(std::make_exception_ptr(core::KeyNotFoundError()));
  // The file is read through a separate stream, so the records have to be written out first.
  client.Flush();

  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(R"("type":"start")"), std::string::npos);
  // Properties are written as an array of name and value pairs, and quotes within a value are
  // escaped.
  EXPECT_NE(lines[1].find(R"("properties":[["Page","Root \"flyout\""]])"), std::string::npos);
  EXPECT_NE(lines[2].find(R"("typeName":"platform::core::KeyNotFoundError")"), std::string::npos);
  for (const std::string& line : lines) EXPECT_EQ(line.find(kSecret), std::string::npos);
  // Repeats the search on freshly formatted lines, which covers the formatting apart from what
  // reached the file.
  for (const TelemetryRecord& record : recorder->Records()) {
    EXPECT_EQ(JsonLinesSink::ToJsonLine(record).find(kSecret), std::string::npos);
  }
}

}  // namespace
}  // namespace platform::telemetry

namespace platform::telemetry {
namespace {

TEST(CrashRecorderTest, TheTerminateReportIsWrittenBeforeTheCallReturns) {
  // InstallCrashRecorder takes no client, so the test works on the shared instance and resets it
  // at the end for whichever test follows in the process.
  Telemetry& client = Telemetry::Instance();
  const auto recorder = std::make_shared<MemoryRecorder>();
  client.AddSink(recorder);
  client.Start("secret", TelemetryKinds::Crashes);
  // Installed twice on purpose: the crash below must still give one record, not two.
  InstallCrashRecorder();
  InstallCrashRecorder();

  // An unhandled error reported as "worker" leaves no record; the one reported as "terminate"
  // does.
  async::ReportUnhandled("worker", std::make_exception_ptr(core::FormatError("lives on")));
  async::ReportUnhandled("terminate",
                         std::make_exception_ptr(core::InvalidOperationError("fatal")));
  // Read straight from the recorder, without a flush, because a terminating process may not live
  // long enough to perform one.
  const std::vector<TelemetryRecord> records = recorder->Records();
  ASSERT_EQ(records.size(), 2u) << "the start, then the crash; no flush needed";
  EXPECT_EQ(records[1].Errors.at(0).Message, "fatal");
  EXPECT_EQ(records[1].Properties, (TelemetryProperties{{"Crash", "terminate"}}));
  client.Reset();
}

}  // namespace
}  // namespace platform::telemetry
