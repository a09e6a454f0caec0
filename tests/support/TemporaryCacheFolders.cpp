#include "tests/support/TemporaryCacheFolders.h"

#include "platform/cache/ObjectCache.h"

namespace velkaro::testing {

void TemporaryCacheFolders::SetUp() {
  platform::cache::ObjectCache::SetStorageDirectory(folder_.Path() / "Caches");
  platform::cache::ObjectCache::SetKeyDirectory(folder_.Path() / "Keychain");
}

}  // namespace velkaro::testing
