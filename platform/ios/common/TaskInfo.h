#pragma once

#include <cstdint>

namespace platform::ios {

// Information the system keeps about the running process.
class TaskInfo {
 public:
  // The resident memory size in bytes; 0 when the system does not tell.
  static uint64_t ResidentMemoryBytes();
};

}  // namespace platform::ios
