#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/ios/app/ApplicationDelegate.h"
#include "platform/ios/app/DeviceInfo.h"
#include "platform/ios/app/DeviceScreen.h"
#include "platform/ios/app/Window.h"
#include "platform/ios/common/NotificationContent.h"
#include "platform/ios/common/PlatformValue.h"
#include "platform/ios/common/SystemLog.h"

namespace platform::telemetry {
class MemoryRecorder;
struct TelemetryRecord;
}  // namespace platform::telemetry

namespace platform::ios {

class AppLogCapture;

struct DeviceSettings {
  // The device's folder; the environment's (DeviceFolders) when empty.
  std::filesystem::path Folder;
  // The app-group suite whose contents the state shows.
  std::string SuiteName;
  // The notification service program that mutable pushes pass through; none delivers them as
  // they are.
  std::optional<std::string> ExtensionProgram;
  std::vector<std::string> ExtensionArguments;
  // The longest the service program may run, its budget and its wait for URL tasks included.
  core::TimeSpan ExtensionTimeLimit = core::TimeSpan::FromSeconds(60);
  // The longest a background fetch may take to complete.
  core::TimeSpan FetchTimeLimit = core::TimeSpan::FromSeconds(30);
  // The size of the app's window in points.
  ui::Size ScreenSize = Window::kDefaultSize;
};

struct FetchRecord {
  // Absent when the app did not complete within the time limit.
  std::optional<BackgroundFetchResult> Result;
  // How long the fetch callback held the main thread. The device never ends the app for it.
  core::TimeSpan MainThreadBlocked;
};

// The device the app runs on. It launches the app delegate as the system would and plays the
// system's part in every event, calling the app on the main thread, which must be the thread
// that drives the device. Each event returns once the main thread is idle again.
class SimulatedDevice {
 public:
  using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

  // A freshly installed app: the application object, notification centre, opened addresses and
  // barcode scanner start empty; the telemetry client records into the device.
  SimulatedDevice(DelegateFactory factory, DeviceSettings settings);
  // The app ends: its application object cleans up on the main thread. Then restores the clock,
  // time zone and system version the device changed.
  ~SimulatedDevice();
  SimulatedDevice(const SimulatedDevice&) = delete;
  SimulatedDevice& operator=(const SimulatedDevice&) = delete;

  bool IsRunning() const { return delegate_ != nullptr; }
  ApplicationDelegate* Delegate() const { return delegate_.get(); }

  // A cold launch, optionally by a local notification; returns the delegate's answer. Launching a
  // running app does nothing and returns true. Either way what the telemetry recorded before is
  // no longer of this launch (TelemetrySinceLaunch).
  bool Launch(std::optional<LocalNotification> notification = std::nullopt);
  void Activate();
  void MoveToBackground();
  void ReturnToForeground();
  FetchRecord PerformBackgroundFetch();
  void DeliverDeviceToken(std::vector<uint8_t> token);
  // A mutable push passes through the notification service program first; the content it
  // delivers (or, when it fails, the push's own) joins the delivered notifications. A running app
  // then hears of it: in front through the centre's delegate, otherwise through its delegate.
  // The service gets asSent, the push's bytes as they arrived, when given; push written as JSON
  // otherwise.
  NotificationContent DeliverPush(const PlatformDictionary& push,
                                  const std::optional<std::string>& asSent = std::nullopt);
  // The user's answer to the latest delivered notification: an action identifier, or the default
  // tap or dismissal identifiers. Launches the app when it is not running, and brings it to the
  // foreground for the default tap and foreground actions. False when no notification is there.
  bool ChooseAction(std::string_view actionIdentifier);
  void SetConnected(bool connected);
  void SetClock(core::DateTime utc);
  // A POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3") or "UTC".
  void SetTimeZone(std::string_view rule);
  void SetSystemVersion(SystemVersion version);
  void SetPlatformName(std::string name);
  // The device's preferred language, for the app's bundle strings and the notification service.
  void SetPreferredLanguage(std::string language);
  // Runs the main thread until nothing is queued.
  void WaitUntilIdle();
  // Taps, typing, dialog answers, swipes, pulls, back requests and screenshots on the running
  // app's window.
  DeviceScreen& Screen() { return screen_; }

  const std::vector<FetchRecord>& Fetches() const { return fetches_; }
  // The system log lines of the app, then those of the notification service runs (their
  // messages, one entry per output line).
  std::vector<std::string> LogLines() const;
  // What the app wrote through its per-class loggers.
  std::vector<std::string> AppLogLines() const;
  std::shared_ptr<telemetry::MemoryRecorder> TelemetryRecords() const { return telemetry_; }
  // The telemetry records written since the last launch began.
  std::vector<telemetry::TelemetryRecord> TelemetrySinceLaunch() const;
  // Badge, delivered notifications, categories, suite contents, telemetry records, log lines
  // (system and app) and the rest of the device's state.
  PlatformDictionary State() const;

 private:
  void OnMain(const std::function<void()>& action);
  std::optional<NotificationContent> RunExtension(const std::string& push);

  DelegateFactory factory_;
  DeviceSettings settings_;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::shared_ptr<telemetry::MemoryRecorder> telemetry_;
  // How many records the telemetry held when the last launch began.
  std::size_t launchRecords_ = 0;
  SystemLogCapture log_;
  std::shared_ptr<AppLogCapture> appLog_;
  std::vector<std::string> extensionLog_;
  std::vector<FetchRecord> fetches_;
  std::optional<std::string> preferredLanguage_;
  DeviceScreen screen_{[this] { return delegate_ ? &delegate_->MainWindow() : nullptr; }};
};

}  // namespace platform::ios
