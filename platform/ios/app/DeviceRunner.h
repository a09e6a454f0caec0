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
//   push FILE                deliver the push in FILE (a JSON object); prints the delivered
//                            content (title, body, badge, sound, category identifier) as JSON
//   action ID|default|dismiss  answer the latest delivered notification
//   scan CODE...             the camera recognises these codes at once
//   scan-leave               the user leaves the scanner without a code
//   connectivity on|off
//   clock YYYY-MM-DDTHH:MM:SSZ | timezone RULE|UTC | version MAJOR.MINOR | platform NAME
//   language CODE            the device's preferred language
//   wait                     run the main thread until idle
//   wait-for name NAME | text TEXT | rows NAME MIN | chart | page CLASS | title TEXT | gone TEXT
//            | event NAME
//                            run the main thread until the window shows an element registered
//                            under the name or showing the text, the named list (on screen) has
//                            MIN rows, a chart on screen shows a point, a page of the class is on
//                            screen, the bar shows the title, nothing on screen shows the text,
//                            or the telemetry recorded an event of the name since the last launch
//                            (also one of the running app, which starts nothing); what lies off
//                            the screen counts as not shown; fails after the wait limit (30 s),
//                            naming the shown pages
//   dump                     the device state as one JSON object
//   shown                    what the window shows of the shown pages as one JSON object: their
//                            texts, and each chart's plot area with the laid-out boxes of its
//                            marker and column labels
//   tap NAME                 tap the element registered under the name
//   tap-text TEXT            tap the element showing the text (its list row when it takes no tap
//                            itself), or the bar's item with it
//   tap-at X Y               tap the point of the window, what the window shows there
//   tap-row NAME INDEX       tap the row of the item at the index of the named list
//   pick NAME TEXT           choose the option of the named picker shown with the text
//   tab TITLE                select the tab with the title on the shown tab bar
//   menu                     the menu button on the bar of the flyout detail's root page
//   type TEXT                type the rest of the line into the focused entry or search bar of
//                            a page on screen
//   answer TEXT              press the page dialog's button, or choose the sheet's option
//   swipe next|previous      swipe the shown carousel
//   pull NAME                pull the named list to refresh
//   back                     the device's back request
//   screenshot FILE          the window as a PNG
//   repeat N COMMAND         the command N times back to back, as one step
//   step LABEL               the following steps' screenshots are named NNN-LABEL.png; the label
//                            keeps letters, digits, '_' and '-' (anything else becomes '_') and
//                            at most 40 characters
//
// Blank lines and lines starting with '#' are skipped. Relative files are read from and written
// to the base folder. A screen command that finds nothing to act on fails. Tap, tap-text,
// tap-row, pick and pull act only on what the window shows: when what they find lies off the
// screen, they first scroll the scroll views and lists it lies in, as a user would, and fail
// when it still does not show ("... lies off the screen, and nothing it lies in scrolls to it.").
// With timing on, each command's duration goes to the error stream as "time 12.345 ms: COMMAND
// LINE", the line as the transcript shows it.
class DeviceRunner {
 public:
  explicit DeviceRunner(SimulatedDevice& device, std::filesystem::path baseFolder = {})
      : device_(device), baseFolder_(std::move(baseFolder)) {}

  // Runs one line and returns what it prints (the state for dump, the screen for shown, else
  // nothing). Throws ArgumentError for an unknown command or bad arguments.
  std::string Execute(std::string_view line);

  // Runs every line; stops at the first that fails and reports it with its line number.
  // Returns 0 when every line ran, 1 otherwise. Each line that ran is written to the output as
  // "line 12: COMMAND LINE", with " -> FILE" for its screenshot and what it prints on the lines
  // after; text typed into a password entry shows as dots. With a screenshot folder, the window of
  // the running app is written there after every command, as step-001.png, step-002.png, ... or
  // named by the step label, and once more, as NNN-failed.png, when a line fails.
  int Run(std::istream& commands, std::ostream& output, std::ostream& errors);

  void SetScreenshotFolder(std::filesystem::path folder) { screenshotFolder_ = std::move(folder); }
  void SetTiming(bool timing) { timing_ = timing; }
  static constexpr core::TimeSpan kDefaultWaitLimit =
      core::TimeSpan::FromTicks(30 * core::TimeSpan::TicksPerSecond);
  void SetWaitLimit(core::TimeSpan limit) { waitLimit_ = limit; }

 private:
  void WaitFor(std::string_view argument);
  std::string Repeat(std::string_view argument);
  // The line as the transcript shows it.
  std::string Transcribed(std::string_view line);
  // Writes the window to the screenshot folder under the name, when there is a window and a
  // folder; returns the name written, else nothing.
  std::string Screenshot(const std::string& name);

  SimulatedDevice& device_;
  std::filesystem::path baseFolder_;
  std::filesystem::path screenshotFolder_;
  bool timing_ = false;
  core::TimeSpan waitLimit_ = kDefaultWaitLimit;
  int steps_ = 0;
  std::string label_;
};

// The app's main hands control to this: it makes the device, launches nothing by itself, and runs
// the commands of --script FILE or standard input, with a screenshot after every step when
// --screenshots names a folder, and each command's duration with --timing. After the last
// command the process's end begins (ProcessEnd::Begin) before the device goes: no new work
// starts, transfers in flight are cancelled, open dialogs dismissed and the rest settles; the
// main ends the process's work after. Once per process.
//   [--script FILE] [--device-dir DIR] [--extension PROGRAM] [--screenshots DIR] [--timing]
// The notification service program defaults to VELKARO_NOTIFICATION_SERVICE, else
// velkaro-notification-service beside the running program.
int RunSimulatedDevice(int argc, char** argv, SimulatedDevice::DelegateFactory factory);

}  // namespace platform::ios
