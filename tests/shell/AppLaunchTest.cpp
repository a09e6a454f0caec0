/*
 * Sets up and ends the simulated device that the launch tests run the app on. NewDevice resets the
 * process-wide registries, makes new fakes and builds the device; the test then launches the app,
 * waits for a page and reads telemetry, and EndDevice finishes leftover work before it resets the
 * same state. Both ends share that reset because the state outlives a single fixture.
 */
#include "AppLaunchTest.h"

#include "ShownPage.h"

#include <chrono>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "platform/render/DrawerRegistry.h"
#include "platform/telemetry/MemoryRecorder.h"
#include "platform/telemetry/Telemetry.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/Toolkit.h"
#include "server/database/LocalDatabase.h"
#include "shell/AppDelegate.h"
#include "shell/MainApplication.h"
#include "shell/ServiceRegistry.h"
#include "velkaro/BuildSettings.h"

namespace velkaro::testing {

namespace {

using platform::locator::Locator;

void FreshInstall() {
  Locator::Current().Reset();
  ServiceRegistry::Reset();
  LocalDatabase::Reset();
  platform::ui::RendererRegistry::Reset();
  platform::render::DrawerRegistry::Instance().Reset();
  platform::ui::Appearance::Reset();
  platform::ui::Toolkit::ResetCalls();
  platform::telemetry::Telemetry::Instance().Reset();
  platform::dialogs::DialogService::Instance().Reset();
}

}  // namespace

void AppLaunchTest::NewDevice() {
  FreshInstall();
  // New fakes for each device keep recorded calls, events and a finished restore from carrying
  // over to the next launch in a table.
  shell = std::make_shared<HeldShellState>();
  context = std::make_shared<HeldCurrentContext>();
  telemetry = std::make_shared<RecordingTelemetry>();
  environment = nullptr;
  // The fakes replace the registry's services before the launch makes its first ones.
  ServiceRegistry::Reset([this] {
    // The callback captures this, not the pointers, so it registers whatever the members hold when
    // it runs. A test can therefore still set environment after the constructor has called
    // NewDevice.
    Locator::Current().RegisterConstant<IShellStateService>(shell);
    Locator::Current().RegisterConstant<ICurrentContextService>(context);
    Locator::Current().RegisterConstant<TelemetryService>(telemetry);
    if (environment) Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
  });
  platform::ios::DeviceSettings settings;
  settings.Folder = folder.Path();
  settings.SuiteName = std::string(build::AppGroupSuiteName);
  settings.ExtensionProgram = VELKARO_NOTIFICATION_SERVICE;
  device = std::make_unique<platform::ios::SimulatedDevice>(
      [] { return std::make_shared<AppDelegate>(); }, settings);
}

void AppLaunchTest::EndDevice() {
  // Work waiting for a restore holds the fakes: end the restores, so it ends and lets them go.
  shell->Restored.TrySetResult(true);
  context->Restored.TrySetResult(true);
  // Destroying the device leaves the pointer null, so Delegate, App and TelemetryRecords can't be
  // used again until NewDevice has run.
  device.reset();
  platform::async::MainLoop::Instance().RunUntilIdle();
  // What the launch started ends in this test, not with the next test's services and reporters.
  static_cast<void>(
      platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::FromSeconds(10)));
  FreshInstall();
}

AppDelegate& AppLaunchTest::Delegate() { return dynamic_cast<AppDelegate&>(*device->Delegate()); }

MainApplication& AppLaunchTest::App() { return *Delegate().ApplicationInstance(); }

// The page is checked before the clock, so one already shown returns true without running the
// loop. The main loop runs on the calling thread in 1 ms slices, because a plain sleep would keep
// the launch's queued work from moving on.
bool AppLaunchTest::WaitForScreen(std::string_view page) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ShownPage(App()) != page) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    platform::async::MainLoop::Instance().RunFor(platform::core::TimeSpan::FromMilliseconds(1));
  }
  return true;
}

std::vector<platform::telemetry::TelemetryRecord> AppLaunchTest::TelemetryRecords() {
  platform::telemetry::Telemetry::Instance().Flush();
  return device->TelemetryRecords()->Records();
}

}  // namespace velkaro::testing
