/*
 * Runs BarcodeScanner::ScanBarcodeAsync against a scripted ScannerKit and checks the text it gives
 * and the state it leaves. A test first queues scans, a leaving user or a failure on the kit, then
 * calls Scan, which drives the main loop until the call and its posted clean-up are done. The kit
 * is one shared object, so its queues, counts and handlers carry over until Reset.
 */
#include "util/BarcodeScanner.h"

#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Error.h"
#include "platform/ios/app/ScanSettings.h"
#include "platform/ios/app/ScannerKit.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::ios::ScannerKit;
using platform::ios::Symbology;

class BarcodeScannerTest : public ::testing::Test {
 protected:
  void SetUp() override { kit.Reset(); }
  void TearDown() override {
    // Work still posted runs before the reset, so that it can't touch the kit during the next
    // test.
    MainLoop::Instance().RunUntilIdle();
    kit.Reset();
  }

  // One call to its end, then the main loop until the posted removal has run; the call's code
  // or its failure.
  std::string Scan() {
    const platform::async::Task<std::string> call = BarcodeScanner::ScanBarcodeAsync();
    try {
      MainLoop::Instance().RunUntil(call);
    } catch (...) {
      // Rethrown below, once the removal has run.
    }
    MainLoop::Instance().RunUntilIdle();
    // Gives the code or throws the call's stored failure, which is what the EXPECT_THROW checks
    // see.
    return call.Result();
  }
  bool HandlersLeft() { return kit.DidScan().HasHandlers() || kit.DidCancel().HasHandlers(); }

  ScannerKit& kit = ScannerKit::Shared();
};

TEST_F(BarcodeScannerTest, TheFirstCodeOfTheFirstScanWithCodesIsTheResult) {
  struct Case {
    const char* Name;
    std::vector<std::vector<std::string>> Scans;
    std::string Code;
  };
  const Case cases[] = {
      {"two codes at once", {{"A-128", "B-512"}}, "A-128"},
      {"an empty code", {{""}}, ""},
      {"two scans before the stop", {{"first"}, {"second"}}, "first"},
      {"a scan without codes is passed over", {{}, {"after"}}, "after"},
  };
  for (const Case& c : cases) {
    // The stop count adds up over calls, so each case starts from a fresh kit.
    kit.Reset();
    for (const auto& scan : c.Scans) kit.EnqueueScan(scan);
    EXPECT_EQ(Scan(), c.Code) << c.Name;
    EXPECT_FALSE(HandlersLeft()) << c.Name;
    EXPECT_GE(kit.StopCalls(), 1) << c.Name;
    EXPECT_FALSE(kit.IsScanning()) << c.Name;
  }
}

TEST_F(BarcodeScannerTest, OnlyCode128AndDataMatrixAreEnabledAndTheStartOptionIsNo) {
  kit.EnqueueScan({"X"});
  Scan();
  ASSERT_EQ(kit.AppliedSettings().size(), 1u);
  // The whole map is compared, so a further symbology would fail the test even if it were set to
  // false.
  EXPECT_EQ(kit.AppliedSettings()[0].Symbologies(),
            (std::map<int, bool>{{Symbology::Code128, true}, {Symbology::DataMatrix, true}}));
  EXPECT_EQ(kit.StartOptions(), std::vector<bool>{false});
}

TEST_F(BarcodeScannerTest, LeavingTheScannerGivesTheEmptyText) {
  kit.EnqueueUserLeaving();
  kit.EnqueueScan({"too late"});
  // An empty code gives the same text in the cases above, so a caller can't tell it from a user
  // who left.
  EXPECT_EQ(Scan(), "");
  EXPECT_FALSE(HandlersLeft());
}

TEST_F(BarcodeScannerTest, AFailedApplyOrStartFailsTheCallAndLeavesNoHandler) {
  kit.FailNextApplySettings(
      std::make_exception_ptr(platform::core::PlatformError("Camera", "no camera")));
  EXPECT_THROW(Scan(), platform::core::PlatformError);
  EXPECT_FALSE(HandlersLeft());
  // A failed apply ends the call before the scanner is started.
  EXPECT_TRUE(kit.StartOptions().empty());

  kit.FailNextStart(std::make_exception_ptr(platform::core::PlatformError("Camera", "busy")));
  EXPECT_THROW(Scan(), platform::core::PlatformError);
  EXPECT_FALSE(HandlersLeft());

  // A later call scans as usual.
  kit.EnqueueScan({"again"});
  EXPECT_EQ(Scan(), "again");
}

TEST_F(BarcodeScannerTest, ASecondCallGetsAFreshHandlerAndItsOwnCode) {
  kit.EnqueueScan({"one"});
  EXPECT_EQ(Scan(), "one");
  kit.EnqueueScan({"two"});
  EXPECT_EQ(Scan(), "two");
  // The kit is not reset between the calls, so this is one stop for each.
  EXPECT_EQ(kit.StopCalls(), 2);
  EXPECT_FALSE(HandlersLeft());
}

}  // namespace
}  // namespace velkaro
