#include "platform/ios/common/TaskInfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <string_view>

namespace platform::ios {

namespace {

// Opened once, so that a reading is one read of one short line ("size resident shared ...", in
// pages): it is logged at four points of every push.
int StatmFile() {
  static const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  return fd;
}

uint64_t PageSize() {
  static const long size = ::sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

}  // namespace

uint64_t TaskInfo::ResidentMemoryBytes() {
  const int fd = StatmFile();
  if (fd < 0) return 0;
  char text[128];
  const ssize_t count = ::pread(fd, text, sizeof text, 0);
  if (count <= 0) return 0;
  const std::string_view line(text, static_cast<std::size_t>(count));
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return 0;
  uint64_t resident = 0;
  if (std::from_chars(line.data() + space + 1, line.data() + line.size(), resident).ec !=
      std::errc()) {
    return 0;
  }
  return resident * PageSize();
}

}  // namespace platform::ios
