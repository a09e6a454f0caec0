/*
 * Creates a uniquely named directory under the system's temporary path and removes it, with its
 * contents, on destruction.
 */
#include <cstdlib>
#include <string>

#include "SqlTestRecords.h"

namespace platform::sql::test {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-sql-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
  // Passing an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace platform::sql::test
