#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"
#include "platform/ios/app/Window.h"
#include "platform/ui/Geometry.h"

namespace platform::ios {

// What a user does on the screen of the running app: each action runs on the main thread,
// which then runs until idle with the window laid out again. An action that finds nothing to
// act on returns false; without a running app every action throws InvalidOperationError.
class DeviceScreen {
 public:
  // The window of the running app, or null when the app is not running.
  explicit DeviceScreen(std::function<Window*()> window) : window_(std::move(window)) {}

  // A tap on the element registered under the name on the shown pages.
  bool TapByName(std::string_view name);
  // A tap on the first shown element showing the text, else on the navigation bar's item.
  bool TapByText(std::string_view text);
  // A tap at a point of the window.
  bool TapAt(ui::Point point);
  // Types into the view with the focus.
  bool Type(std::string_view text);
  // Presses the button with the text on the oldest page dialog, or, without one, chooses the
  // option of the dialog service's sheet. ArgumentError for a text the page dialog lacks.
  bool AnswerDialog(std::string_view text);
  // A swipe on the shown carousel page towards its next or previous child.
  bool Swipe(bool toNext);
  // A pull on the list registered under the name.
  bool PullToRefresh(std::string_view name);
  // The device's back request.
  bool GoBack();
  // Run the main thread until an element registered under the name, or showing the text, is on
  // the shown pages; false when none is there within the time limit. For what the app shows once
  // work on other threads has ended.
  bool WaitForName(std::string_view name, core::TimeSpan limit);
  bool WaitForText(std::string_view text, core::TimeSpan limit);
  // The shown pages, outermost first, each by its title, else by its type: "NavigationPage >
  // Sign in".
  std::string ShownPagesText();
  // The window as it is now, written as a PNG.
  void Screenshot(const std::filesystem::path& path);

 private:
  Window& Current() const;
  bool Act(const std::function<bool(ui::Harness&)>& action);
  bool WaitUntil(const std::function<bool(ui::Harness&)>& found, core::TimeSpan limit);

  std::function<Window*()> window_;
};

}  // namespace platform::ios
