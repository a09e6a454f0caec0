#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FakeShellServices.h"
#include "platform/ios/app/SimulatedDevice.h"
#include "platform/telemetry/TelemetryRecord.h"
#include "settings/IApiEnvironmentService.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro {

class AppDelegate;
class MainApplication;

namespace testing {

// The real app delegate on an in-process device with a fresh device folder, the built
// notification service beside it. Launch is once per process, so each test returns the locator,
// the registry, the local database and the toolkit's registrations to a fresh install. The sign-in
// state, the rights context and the telemetry service are fakes the test sets up before it
// launches; the other services are the registry's own.
class AppLaunchTest : public ::testing::Test {
 protected:
  AppLaunchTest() { NewDevice(); }
  ~AppLaunchTest() override { EndDevice(); }

  // A freshly installed app on a new device with new fakes, for a table of launches in one test.
  void NewDevice();
  void EndDevice();

  AppDelegate& Delegate();
  MainApplication& App();
  // Runs the main thread until the shown page is the one named as ShownPage names it; false
  // when it is not after 5 s.
  bool WaitForScreen(std::string_view page);
  // What the telemetry client wrote, once everything queued is written.
  std::vector<platform::telemetry::TelemetryRecord> TelemetryRecords();
  std::vector<std::string> AppLogLines() { return device->AppLogLines(); }

  platform::ios::tests::TempFolder folder;
  std::shared_ptr<HeldShellState> shell;
  std::shared_ptr<HeldCurrentContext> context;
  std::shared_ptr<RecordingTelemetry> telemetry;
  // The server the launch's services talk to, when a test sets it before the launch.
  std::shared_ptr<IApiEnvironmentService> environment;
  std::unique_ptr<platform::ios::SimulatedDevice> device;
};

}  // namespace testing
}  // namespace velkaro
