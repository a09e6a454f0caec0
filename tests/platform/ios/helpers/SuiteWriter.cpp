// Writes COUNT keys "PREFIX<n>" into the suite kept in FOLDER, one write each, as a second
// process of the device would.

#include <cstdlib>
#include <string>

#include "platform/ios/common/UserDefaults.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  platform::ios::UserDefaults defaults("suite", argv[1]);
  const std::string prefix = argv[2];
  const int count = std::atoi(argv[3]);
  for (int i = 0; i < count; ++i) {
    defaults.Set(prefix + std::to_string(i), platform::ios::PlatformValue(std::to_string(i)));
  }
  return 0;
}
