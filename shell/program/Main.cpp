// velkaro: the app, run on the simulated device.

#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "platform/async/ProcessEnd.h"
#include "platform/ios/app/DeviceRunner.h"
#include "platform/ui/ImageLoader.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
  // The images are in the bundle folder beside the program, whatever the working folder.
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) platform::ui::ImageLoader::SetResourceDirectory(self.parent_path() / "resources");
  const int code = platform::ios::RunSimulatedDevice(
      argc, argv, [] { return std::make_shared<velkaro::AppDelegate>(); });
  // The work stops before the statics go: no pool, timer or transfer thread outlives main. The
  // runner began the end after its commands, so nothing waits for the server or the user any
  // more: this waits for local work only.
  if (!platform::async::ProcessEnd::End(platform::core::TimeSpan::FromSeconds(1))) {
    std::cerr << "The app's work did not end within 1 s; what still ran was left.\n";
  }
  return code;
}
