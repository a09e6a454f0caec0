#pragma once

#include <string>

namespace platform::ui {

// The platform the app runs on, by name; layouts pick per-platform
// values by it. The simulated device is iOS; tests may say otherwise.
class Device {
 public:
  static constexpr const char* kIOS = "iOS";
  static constexpr const char* kAndroid = "Android";

  static std::string RuntimePlatform();
  static void SetRuntimePlatform(std::string platform);

  // The value for iOS on iOS, the other value elsewhere.
  template <class T>
  static T OnPlatform(T iOS, T other) {
    return RuntimePlatform() == kIOS ? iOS : other;
  }
};

}  // namespace platform::ui
