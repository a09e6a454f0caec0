#pragma once

#include <compare>
#include <string>

namespace platform::ios {

struct SystemVersion {
  int Major = 0;
  int Minor = 0;
  auto operator<=>(const SystemVersion&) const = default;
  std::string Text() const { return std::to_string(Major) + "." + std::to_string(Minor); }
};

// What the device tells about itself; the simulated device sets it.
class DeviceInfo {
 public:
  static constexpr SystemVersion DefaultSystemVersion{14, 0};

  static SystemVersion CurrentSystemVersion();
  static void SetSystemVersion(SystemVersion version);
  static bool IsAtLeast(int major, int minor) {
    return CurrentSystemVersion() >= SystemVersion{major, minor};
  }

  static std::string PlatformName();
  static void SetPlatformName(std::string name);

  // "1.0 (1)": the app's version and build number as the build settings give them.
  static std::string AppVersionText();
};

}  // namespace platform::ios
