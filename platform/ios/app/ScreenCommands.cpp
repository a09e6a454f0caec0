/*
 * Turns one text command into one call on the device's screen and its outcome into an exception or
 * a plain return. Each branch checks its argument before it touches the screen, so a malformed
 * command changes nothing there. Calls that answer yes or no go through need, and calls that can
 * also find their target out of reach go through reach, which gives that case its own message.
 */
#include "platform/ios/app/ScreenCommands.h"

#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Error.h"
#include "platform/core/NumberParse.h"
#include "platform/core/Text.h"

namespace platform::ios {
namespace {

// The first word and the trimmed rest of the argument.
std::pair<std::string, std::string> FirstWord(std::string_view argument) {
  // Only the first space splits, so the name cannot hold one while the rest can: "Colour Dark red"
  // gives "Colour" and "Dark red". Without a space the rest is empty.
  const std::size_t space = argument.find(' ');
  if (space == std::string_view::npos) return {std::string(argument), {}};
  return {std::string(argument.substr(0, space)),
          std::string(core::Trim(argument.substr(space + 1)))};
}

}  // namespace

void ScreenCommands::Execute(DeviceScreen& screen, std::string_view command,
                             std::string_view argument, const std::filesystem::path& baseFolder) {
  const auto need = [&](bool done, const std::string& what) {
    if (!done) throw core::InvalidOperationError(what);
  };
  // The subject names what lies off the screen.
  const auto reach = [&](ScreenAction result, const std::string& what, const std::string& subject) {
    need(result != ScreenAction::NotFound, what);
    need(result != ScreenAction::OffScreen,
         subject + " lies off the screen, and nothing it lies in scrolls to it.");
  };
  const auto needArgument = [&] {
    if (argument.empty()) throw core::ArgumentError(std::string(command) + " needs an argument.");
  };
  const std::string text(argument);
  if (command == "tap") {
    needArgument();
    reach(screen.TapByName(argument), "Nothing named '" + text + "' takes a tap.",
          "'" + text + "'");
  } else if (command == "tap-text") {
    needArgument();
    reach(screen.TapByText(argument), "Nothing showing '" + text + "' takes a tap.",
          "'" + text + "'");
  } else if (command == "tap-at") {
    // Stream reading skips any run of blanks. For "10 20 5" the third word lands in rest, and the
    // command is refused instead of tapping at 10, 20.
    std::istringstream words(text);
    std::string x;
    std::string y;
    std::string rest;
    words >> x >> y >> rest;
    // The invariant culture keeps the decimal sign a point, whatever language the device is set
    // to.
    const std::optional<double> px = core::TryParseDouble(x, core::Culture::Invariant());
    const std::optional<double> py = core::TryParseDouble(y, core::Culture::Invariant());
    if (!px || !py || !rest.empty()) throw core::ArgumentError("tap-at takes X Y.");
    need(screen.TapAt(ui::Point{*px, *py}), "Nothing there takes a tap.");
  } else if (command == "tap-row") {
    const auto [name, number] = FirstWord(argument);
    // Parsed as a signed number and tested before the cast below, since -1 as std::size_t would
    // become a huge row index. "Items 3" asks for index 3 of the list named "Items".
    const std::optional<int32_t> index = core::TryParseInt32(number);
    if (name.empty() || !index || *index < 0)
      throw core::ArgumentError("tap-row takes NAME INDEX.");
    reach(screen.TapRow(name, static_cast<std::size_t>(*index)),
          "No row " + number + " in a list named '" + name + "'.",
          "Row " + number + " of the list named '" + name + "'");
  } else if (command == "type") {
    needArgument();
    need(screen.Type(argument), "No entry has the focus.");
  } else if (command == "answer") {
    needArgument();
    need(screen.AnswerDialog(argument), "No dialog to answer.");
  } else if (command == "pick") {
    const auto [name, option] = FirstWord(argument);
    // A lone name leaves the option empty and ends here.
    if (option.empty()) throw core::ArgumentError("pick takes NAME TEXT.");
    reach(screen.Pick(name, option), "No option '" + option + "' in a picker named '" + name + "'.",
          "The picker named '" + name + "'");
  } else if (command == "tab") {
    needArgument();
    need(screen.SelectTab(argument), "No tab titled '" + text + "'.");
  } else if (command == "menu") {
    if (!argument.empty()) throw core::ArgumentError("menu takes no argument.");
    need(screen.OpenMenu(), "No menu button on the shown bar.");
  } else if (command == "swipe") {
    // Any other word is refused first, because the call below would take it for "previous".
    if (argument != "next" && argument != "previous") {
      throw core::ArgumentError("swipe next|previous.");
    }
    need(screen.Swipe(argument == "next"), "No carousel to swipe that way.");
  } else if (command == "pull") {
    needArgument();
    reach(screen.PullToRefresh(argument), "No list named '" + text + "' refreshes.",
          "The list named '" + text + "'");
  } else if (command == "back") {
    if (!argument.empty()) throw core::ArgumentError("back takes no argument.");
    need(screen.GoBack(), "Nothing to go back from.");
  } else if (command == "turn") {
    if (!argument.empty()) throw core::ArgumentError("turn takes no argument.");
    screen.Turn();
  } else if (command == "screenshot") {
    needArgument();
    // The whole argument is the path, spaces included. With operator/ an absolute path replaces
    // the base folder.
    screen.Screenshot(baseFolder / std::filesystem::path(text));
  } else {
    throw core::ArgumentError("Unknown command '" + std::string(command) + "'.");
  }
}

}  // namespace platform::ios
