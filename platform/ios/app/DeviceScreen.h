#pragma once

#include <boost/json/object.hpp>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"
#include "platform/ios/app/Window.h"
#include "platform/ui/Geometry.h"

namespace platform::ios {

// What came of an action on an element of the screen.
enum class ScreenAction {
  Done,
  // Nothing there to act on.
  NotFound,
  // The element lies off the screen, and nothing it lies in scrolls to it.
  OffScreen
};

// What a user does on the screen of the running app: each action runs on the main thread,
// which then runs until idle with the window laid out again. An action that finds nothing to
// act on returns false (NotFound); without a running app every action throws
// InvalidOperationError. An action on an element acts only on what the window shows: when none
// of the elements it finds shows, it scrolls the scroll views and lists the first one lies in,
// as a user would, and acts on what then shows.
class DeviceScreen {
 public:
  // The window of the running app, or null when the app is not running.
  explicit DeviceScreen(std::function<Window*()> window) : window_(std::move(window)) {}

  // A tap on the element registered under the name on the shown pages.
  ScreenAction TapByName(std::string_view name);
  // A tap on the first shown element showing the text, or on its list row when it takes no tap
  // itself, else on the navigation bar's item with the text.
  ScreenAction TapByText(std::string_view text);
  // A tap on the row of the item at the index of the list registered under the name.
  ScreenAction TapRow(std::string_view name, std::size_t index);
  // Chooses the option shown with the text in the picker registered under the name.
  ScreenAction Pick(std::string_view name, std::string_view text);
  // Selects the tab with the title on the shown tab bar.
  bool SelectTab(std::string_view title);
  // The menu button of the shown navigation bar.
  bool OpenMenu();
  // A tap at a point of the window.
  bool TapAt(ui::Point point);
  // Types into the view with the focus, when it lies on a page on screen.
  bool Type(std::string_view text);
  // Whether the view with the focus hides what is typed.
  bool TypingIsHidden();
  // Presses the button with the text on the oldest page dialog, or, without one, chooses the
  // option of the dialog service's sheet. ArgumentError for a text the page dialog lacks.
  bool AnswerDialog(std::string_view text);
  // A swipe on the outermost carousel page on screen towards its next or previous child.
  bool Swipe(bool toNext);
  // A pull on the list registered under the name.
  ScreenAction PullToRefresh(std::string_view name);
  // The device's back request.
  bool GoBack();
  // Runs the main thread until the condition holds on the shown pages; false when it does not
  // within the time limit. For what the app shows once work on other threads has ended.
  bool WaitUntil(const std::function<bool(const ui::Harness&)>& holds, core::TimeSpan limit);
  // The shown pages, outermost first, each by its title, else by its type: "NavigationPage >
  // Sign in".
  std::string ShownPagesText();
  // What the pages on screen show, as ShownContent describes it.
  boost::json::object Shown();
  // Turns the device on its side, or back: the window's width and height change places.
  void Turn();
  // The window as it is now, written as a PNG.
  void Screenshot(const std::filesystem::path& path);

 private:
  Window& Current() const;
  // Runs the action on the harness of the window laid out before and after.
  template <class Action>
  auto Act(const Action& action) {
    Window& window = Current();
    window.Refresh();
    const auto done = action(window.Harness());
    window.Refresh();
    return done;
  }

  std::function<Window*()> window_;
};

}  // namespace platform::ios
