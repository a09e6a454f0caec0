#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::ios {

// The folders under which the simulated device keeps its state. The root is the setting when
// one is made, else VELKARO_DEVICE_DIR, else velkaro/device under the XDG data directory
// ($XDG_DATA_HOME, or ~/.local/share). Folders are created when asked for, of mode 0700 (see
// CreatePrivateFolders): what the device keeps is its owner's alone.
class DeviceFolders {
 public:
  static std::filesystem::path Root();
  // Null goes back to the environment.
  static void SetRoot(std::optional<std::filesystem::path> root);

  // The personal folder: where the local database lives.
  static std::filesystem::path Documents();
  static std::filesystem::path Caches();
  // The shared folder of one app-group suite. The name must be a plain file name (no separators,
  // not "." or ".."), else ArgumentError.
  static std::filesystem::path AppGroup(std::string_view suiteName);
  // Holds key material.
  static std::filesystem::path Keychain();
};

}  // namespace platform::ios
