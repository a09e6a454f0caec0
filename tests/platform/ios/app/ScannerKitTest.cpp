/*
 * Runs a scripted barcode scanner through settings, start, scans, a user leaving, failures and the
 * end of the process. A test queues entries, subscribes to the events and starts the scanner,
 * which then raises the queued entries off the main thread. The handlers record them with Seen,
 * and the test's thread blocks in WaitForEvents until enough have come. The scanner is shared by
 * the whole process, so it is reset before and after each test.
 */
#include "platform/ios/app/ScannerKit.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/async/MainLoop.h"
#include "platform/async/ProcessEnd.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"

namespace platform::ios {
namespace {

class ScannerKitTest : public ::testing::Test {
 protected:
  void SetUp() override { picker.Reset(); }
  void TearDown() override { picker.Reset(); }

  // Waits until the number of events seen reaches count.
  bool WaitForEvents(std::size_t count) {
    std::unique_lock lock(mutex);
    // The condition is checked before waiting, so events that came earlier are not missed. The
    // five seconds only bound a failure: a missing event gives false instead of a test that hangs.
    return changed.wait_for(lock, std::chrono::seconds(5), [&] { return events.size() >= count; });
  }
  void Seen(std::string event) {
    std::lock_guard lock(mutex);
    // Once false it stays false, so a single event on the main thread is enough to fail the check
    // at the end.
    offMain = offMain && !async::MainLoop::IsMainThread();
    events.push_back(std::move(event));
    changed.notify_all();
  }

  ScannerKit& picker = ScannerKit::Shared();
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> events;
  bool offMain = true;
};

TEST_F(ScannerKitTest, RaisesScriptedScansOffTheMainThreadInOrder) {
  const core::Connection scans = picker.DidScan().Subscribe([this](const ScanData& data) {
    std::string codes;
    for (const ScannedCode& code : data.NewlyRecognizedCodes) codes += "[" + code.Data + "]";
    // The stop comes before Seen, because the test's thread goes on to read StopCalls as soon as
    // the third event is recorded.
    data.StopScanning();
    Seen(codes);
  });
  const core::Connection left =
      picker.DidCancel().Subscribe([this](const ScanCancelledArgs&) { Seen("left"); });
  picker.EnqueueScan({"A-1", "B-2"});
  picker.EnqueueScan({""});
  picker.EnqueueUserLeaving();

  ScanSettings settings = picker.DefaultScanSettings();
  EXPECT_TRUE(settings.Symbologies().empty());
  settings.EnableSymbology(Symbology::Code128, true);
  settings.EnableSymbology(Symbology::DataMatrix, true);
  async::Wait(picker.ApplySettingsAsync(settings));
  async::Wait(picker.StartScanningAsync(false));
  ASSERT_TRUE(WaitForEvents(3));

  // One start delivers all three, although the first handler already stops the scanner: they were
  // queued before that stop. A scan of an empty code still arrives, as "[]".
  EXPECT_EQ(events, (std::vector<std::string>{"[A-1][B-2]", "[]", "left"}));
  EXPECT_TRUE(offMain);
  EXPECT_EQ(picker.AppliedSettings(), std::vector<ScanSettings>{settings});
  EXPECT_TRUE(picker.AppliedSettings()[0].IsSymbologyEnabled(512));
  EXPECT_EQ(picker.StartOptions(), std::vector<bool>{false});
  // One stop for each of the two scans; the user leaving adds none.
  EXPECT_EQ(picker.StopCalls(), 2);
  EXPECT_FALSE(picker.IsScanning());

  // Queued while stopped: waits for the next start, then arrives at once while scanning.
  picker.EnqueueScan({"C-3"});
  async::Wait(picker.StartScanningAsync(false));
  ASSERT_TRUE(WaitForEvents(4));
  EXPECT_EQ(events.back(), "[C-3]");
}

TEST_F(ScannerKitTest, AnEntryQueuedAfterTheStopWaitsForTheNextStartEvenDuringARaise) {
  const core::Connection scans = picker.DidScan().Subscribe([this](const ScanData& data) {
    // Read before the stop below, so it tells the state in which the scan was raised.
    const bool scanning = picker.IsScanning();
    if (data.NewlyRecognizedCodes[0].Data == "A") {
      data.StopScanning();
      // Queued within A's event but after the stop, so it belongs to the next start. Raised in the
      // same run, it would be recorded as "B stopped".
      picker.EnqueueScan({"B"});
    }
    Seen(data.NewlyRecognizedCodes[0].Data + (scanning ? " scanning" : " stopped"));
  });
  picker.EnqueueScan({"A"});
  async::Wait(picker.StartScanningAsync(false));
  ASSERT_TRUE(WaitForEvents(1));
  async::Wait(picker.StartScanningAsync(false));
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ(events, (std::vector<std::string>{"A scanning", "B scanning"}));
}

TEST_F(ScannerKitTest, ScriptedFailuresFailTheirCallOnce) {
  // Both failures are set up ahead, and each is used up by the first call of its kind; the second
  // call goes through.
  picker.FailNextApplySettings(std::make_exception_ptr(core::PlatformError("Kit", "no camera")));
  picker.FailNextStart(std::make_exception_ptr(core::PlatformError("Kit", "busy")));
  EXPECT_THROW(async::Wait(picker.ApplySettingsAsync(ScanSettings())), core::PlatformError);
  async::Wait(picker.ApplySettingsAsync(ScanSettings()));
  EXPECT_THROW(async::Wait(picker.StartScanningAsync(true)), core::PlatformError);
  EXPECT_FALSE(picker.IsScanning());
  async::Wait(picker.StartScanningAsync(true));
  EXPECT_TRUE(picker.IsScanning());
  // The failed start is recorded as well, so there are two entries for one scanner that opened.
  EXPECT_EQ(picker.StartOptions(), (std::vector<bool>{true, true}));
}

// Nobody is left to scan once the app ends: the open scanner is left as a user leaves it. The end
// is for good, so it runs in a child process of its own.
TEST_F(ScannerKitTest, TheEndLeavesTheOpenScanner) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child waits for the event before it reads the scanner's state, so the 0 describes the time
  // after the leaving. It writes both values to stderr, where the pattern is matched, and exits by
  // itself with the expected code.
  EXPECT_EXIT(
      {
        const core::Connection left =
            picker.DidCancel().Subscribe([this](const ScanCancelledArgs&) { Seen("left"); });
        async::Wait(picker.StartScanningAsync(false));
        async::ProcessEnd::Begin(core::TimeSpan::FromSeconds(10));
        const bool seen = WaitForEvents(1);
        std::fprintf(stderr, "left %d scanning %d\n", seen ? 1 : 0, picker.IsScanning() ? 1 : 0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "left 1 scanning 0");
}

}  // namespace
}  // namespace platform::ios
