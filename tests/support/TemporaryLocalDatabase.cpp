#include "tests/support/TemporaryLocalDatabase.h"

#include <optional>

#include "platform/ios/common/DeviceFolders.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::testing {

void TemporaryLocalDatabase::EnsureOpen() {
  [[maybe_unused]] static const bool opened = [] {
    static TemporaryCacheFolders cacheFolders;
    static const platform::ios::tests::TempFolder device;
    cacheFolders.SetUp();
    platform::ios::DeviceFolders::SetRoot(device.Path());
    LocalDatabase::InitializeDatabase();
    // The connection is kept; later tests find the device folders as they expect them.
    platform::ios::DeviceFolders::SetRoot(std::nullopt);
    return true;
  }();
}

}  // namespace velkaro::testing
