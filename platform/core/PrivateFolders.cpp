#include "platform/core/PrivateFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace platform::core {

void CreatePrivateFolders(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  const fs::path absolute = fs::absolute(folder).lexically_normal();
  fs::path level;
  for (const fs::path& part : absolute) {
    if (part.empty()) continue;
    level /= part;
    if (level == level.root_path()) continue;
    // Made with its mode at once, so it is never open to others even for a moment.
    if (::mkdir(level.c_str(), 0700) == 0) continue;
    const int error = errno;
    if (error != EEXIST || !fs::is_directory(level)) {
      throw fs::filesystem_error("Cannot create the folder", level,
                                 std::error_code(error, std::generic_category()));
    }
  }
  fs::permissions(absolute, fs::perms::owner_all, fs::perm_options::replace);
}

}  // namespace platform::core
