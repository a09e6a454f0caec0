/*
 * Opens the local database on a file that stays the same for the whole process, and reopens it
 * there if a test moved or closed it. The device root is changed only for the length of the call.
 */
#include "tests/support/TemporaryLocalDatabase.h"

#include <filesystem>
#include <optional>

#include "platform/core/Error.h"
#include "platform/ios/common/DeviceFolders.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::testing {
namespace {

bool IsOpenOn(const std::filesystem::path& file) {
  try {
    // Connection throws when no database is open, which counts here as not being on the file.
    return LocalDatabase::Connection().Path() == file.string();
  } catch (const platform::core::InvalidOperationError&) {
    return false;
  }
}

}  // namespace

void TemporaryLocalDatabase::EnsureOpen() {
  static const platform::ios::tests::TempFolder device;
  [[maybe_unused]] static const bool cacheReady = [] {
    static TemporaryCacheFolders cacheFolders;
    if (TemporaryCacheFolders::Root().empty()) cacheFolders.SetUp();
    return true;
  }();
  platform::ios::DeviceFolders::SetRoot(device.Path());
  // DatabasePath is asked for after SetRoot, so that it names the file in this folder.
  if (!IsOpenOn(LocalDatabase::DatabasePath())) {
    LocalDatabase::Reset();
    LocalDatabase::InitializeDatabase();
  }
  // The connection is kept; the test finds the device folders as it expects them.
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
}

}  // namespace velkaro::testing
