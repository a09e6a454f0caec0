/*
 * Answers questions about the device from process-wide settings that can be changed at run time,
 * while the app's version text comes from build constants. One mutex guards the version and the
 * platform name, and both are returned as copies.
 */
#include "platform/ios/app/DeviceInfo.h"

#include <mutex>

#include "velkaro/BuildSettings.h"

namespace platform::ios {

namespace {

struct State {
  std::mutex mutex;
  SystemVersion version = DeviceInfo::DefaultSystemVersion;
  std::string platformName = "iOS";
};

State& TheState() {
  // Built at the first call, so it is ready even for code that runs during static initialisation.
  static State state;
  return state;
}

}  // namespace

SystemVersion DeviceInfo::CurrentSystemVersion() {
  std::lock_guard lock(TheState().mutex);
  return TheState().version;
}

void DeviceInfo::SetSystemVersion(SystemVersion version) {
  std::lock_guard lock(TheState().mutex);
  TheState().version = version;
}

std::string DeviceInfo::PlatformName() {
  std::lock_guard lock(TheState().mutex);
  return TheState().platformName;
}

void DeviceInfo::SetPlatformName(std::string name) {
  std::lock_guard lock(TheState().mutex);
  TheState().platformName = std::move(name);
}

std::string DeviceInfo::AppVersionText() {
  return std::string(velkaro::build::AppVersion) + " (" + std::string(velkaro::build::AppBuild) +
         ")";
}

}  // namespace platform::ios
