// velkaro: the app, run on the simulated device.

#include <memory>

#include "platform/ios/app/DeviceRunner.h"
#include "shell/AppDelegate.h"

int main(int argc, char** argv) {
  return platform::ios::RunSimulatedDevice(argc, argv,
                                           [] { return std::make_shared<velkaro::AppDelegate>(); });
}
