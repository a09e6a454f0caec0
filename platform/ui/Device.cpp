/*
 * Keeps one platform name for the whole process, guarded by a mutex and iOS until set; readers get
 * a copy made under the lock.
 */
#include "platform/ui/Device.h"

#include <mutex>

namespace platform::ui {

namespace {

struct Platform {
  std::mutex Mutex;
  std::string Name = Device::kIOS;
};

// Built on first use, so it also works during static initialisation elsewhere.
Platform& Current() {
  static Platform platform;
  return platform;
}

}  // namespace

std::string Device::RuntimePlatform() {
  Platform& platform = Current();
  std::lock_guard lock(platform.Mutex);
  return platform.Name;
}

void Device::SetRuntimePlatform(std::string name) {
  Platform& platform = Current();
  std::lock_guard lock(platform.Mutex);
  platform.Name = std::move(name);
}

}  // namespace platform::ui
