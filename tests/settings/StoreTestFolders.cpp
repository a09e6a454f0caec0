#include "StoreTestFolders.h"

#include <optional>

#include "platform/cache/ObjectCache.h"
#include "platform/ios/common/DeviceFolders.h"

namespace velkaro::test {

void DeviceTest::SetUp() {
  platform::ios::DeviceFolders::SetRoot(device_.Path());
  platform::cache::ObjectCache::SetStorageDirectory(device_.Path() / "Caches");
  platform::cache::ObjectCache::SetKeyDirectory(device_.Path() / "Keychain");
}

void DeviceTest::TearDown() {
  // Closed before the folder goes; the next test sets the cache up in its own.
  platform::cache::ObjectCache::Reset();
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
}

}  // namespace velkaro::test
