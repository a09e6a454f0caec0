#pragma once

#include <filesystem>
#include <string_view>

#include "platform/ios/app/DeviceScreen.h"

namespace platform::ios {

// The device runner's commands on the screen of the running app: tap, tap-text, tap-at, tap-row,
// type, answer, pick, tab, menu, swipe, pull, back, turn and screenshot.
class ScreenCommands {
 public:
  // Runs the command; relative files are written to the base folder. Throws ArgumentError for an
  // unknown command or bad arguments, InvalidOperationError when it finds nothing to act on.
  static void Execute(DeviceScreen& screen, std::string_view command, std::string_view argument,
                      const std::filesystem::path& baseFolder);
};

}  // namespace platform::ios
