#include "tests/support/TemporaryCacheFolders.h"

#include "platform/async/ThreadPool.h"
#include "platform/cache/ObjectCache.h"

namespace velkaro::testing {

namespace {

std::filesystem::path& SetUpRoot() {
  static std::filesystem::path root;
  return root;
}

}  // namespace

void TemporaryCacheFolders::SetUp() {
  SetUpRoot() = folder_.Path();
  platform::cache::ObjectCache::SetStorageDirectory(folder_.Path() / "Caches");
  platform::cache::ObjectCache::SetKeyDirectory(folder_.Path() / "Keychain");
}

void TemporaryCacheFolders::TearDown() {
  platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::FromSeconds(10));
}

const std::filesystem::path& TemporaryCacheFolders::Root() { return SetUpRoot(); }

}  // namespace velkaro::testing
