#include "platform/ios/common/TaskInfo.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace platform::ios {

namespace {

uint64_t FromStatus() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with("VmRSS:")) continue;
    std::istringstream fields(line.substr(6));
    uint64_t kilobytes = 0;
    std::string unit;
    if (fields >> kilobytes >> unit && unit == "kB") return kilobytes * 1024;
    return 0;
  }
  return 0;
}

uint64_t FromStatm() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0;
  uint64_t resident = 0;
  if (!(statm >> size >> resident)) return 0;
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? resident * static_cast<uint64_t>(pageSize) : 0;
}

}  // namespace

uint64_t TaskInfo::ResidentMemoryBytes() {
  if (const uint64_t bytes = FromStatus()) return bytes;
  return FromStatm();
}

}  // namespace platform::ios
