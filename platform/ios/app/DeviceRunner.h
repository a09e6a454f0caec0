#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"
#include "platform/ios/app/SimulatedDevice.h"

namespace platform::ios {

// Drives a simulated device with device events, one command a line:
//
//   launch [JSON]            cold launch; with a JSON object, by a local notification with that
//                            user info
//   activate | background | foreground
//   fetch                    a background fetch
//   token HEX                deliver a device token
//   push FILE                deliver the push in FILE (a JSON object)
//   action ID|default|dismiss  answer the latest delivered notification
//   scan CODE...             the camera recognises these codes at once
//   scan-leave               the user leaves the scanner without a code
//   connectivity on|off
//   clock YYYY-MM-DDTHH:MM:SSZ | timezone RULE|UTC | version MAJOR.MINOR | platform NAME
//   language CODE            the device's preferred language
//   wait                     run the main thread until idle
//   wait-for name NAME | wait-for text TEXT
//                            run the main thread until an element registered under the name, or
//                            showing the text, is on the shown pages; fails after the wait limit
//                            (30 s), naming the shown pages
//   dump                     the device state as one JSON object
//   tap NAME                 tap the element registered under the name
//   tap-text TEXT            tap the element showing the text, or the bar's item with it
//   tap-at X Y               tap the point of the window
//   type TEXT                type the rest of the line into the focused entry or search bar
//   answer TEXT              press the page dialog's button, or choose the sheet's option
//   swipe next|previous      swipe the shown carousel
//   pull NAME                pull the named list to refresh
//   back                     the device's back request
//   screenshot FILE          the window as a PNG
//
// Blank lines and lines starting with '#' are skipped. Relative files are read from and written
// to the base folder. A screen command that finds nothing to act on fails. With timing on, each
// command's duration goes to the error stream as "time 12.345 ms: COMMAND LINE".
class DeviceRunner {
 public:
  explicit DeviceRunner(SimulatedDevice& device, std::filesystem::path baseFolder = {})
      : device_(device), baseFolder_(std::move(baseFolder)) {}

  // Runs one line and returns what it prints (the state for dump, else nothing). Throws
  // ArgumentError for an unknown command or bad arguments.
  std::string Execute(std::string_view line);

  // Runs every line; stops at the first that fails and reports it with its line number.
  // Returns 0 when every line ran, 1 otherwise. With a screenshot folder, the window of the
  // running app is written there after every command, as step-001.png, step-002.png, ...
  int Run(std::istream& commands, std::ostream& output, std::ostream& errors);

  void SetScreenshotFolder(std::filesystem::path folder) { screenshotFolder_ = std::move(folder); }
  void SetTiming(bool timing) { timing_ = timing; }
  static constexpr core::TimeSpan kDefaultWaitLimit =
      core::TimeSpan::FromTicks(30 * core::TimeSpan::TicksPerSecond);
  void SetWaitLimit(core::TimeSpan limit) { waitLimit_ = limit; }

 private:
  std::string ExecuteScreenCommand(std::string_view command, std::string_view argument);
  void WaitFor(std::string_view argument);

  SimulatedDevice& device_;
  std::filesystem::path baseFolder_;
  std::filesystem::path screenshotFolder_;
  bool timing_ = false;
  core::TimeSpan waitLimit_ = kDefaultWaitLimit;
  int steps_ = 0;
};

// The app's main hands control to this: it makes the device, launches nothing by itself, and runs
// the commands of --script FILE or standard input, with a screenshot after every step when
// --screenshots names a folder, and each command's duration with --timing.
//   [--script FILE] [--device-dir DIR] [--extension PROGRAM] [--screenshots DIR] [--timing]
// The notification service program defaults to VELKARO_NOTIFICATION_SERVICE, else
// velkaro-notification-service beside the running program.
int RunSimulatedDevice(int argc, char** argv, SimulatedDevice::DelegateFactory factory);

}  // namespace platform::ios
