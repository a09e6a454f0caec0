/*
 * Points the object cache at a temporary folder for the whole test program and clears it after
 * each test that initialized it. SetUp stores the root for the listener and sets both cache
 * directories before a test can open the cache.
 */
#include "tests/support/TemporaryCacheFolders.h"

#include "platform/async/ThreadPool.h"
#include "platform/cache/ObjectCache.h"

namespace velkaro::testing {

namespace {

std::filesystem::path& SetUpRoot() {
  static std::filesystem::path root;
  return root;
}

void WaitForTheWorkToEnd() {
  static_cast<void>(
      platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::FromSeconds(10)));
}

// Closes a cache that the test set up and removes its files, once the test's work has ended.
class FreshCacheForEachTest final : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!platform::cache::ObjectCache::IsInitialized()) return;
    // Work still running could use the cache, so it gets up to ten seconds to end before the cache
    // is closed and its files go.
    WaitForTheWorkToEnd();
    platform::cache::ObjectCache::Reset();
    std::filesystem::remove_all(SetUpRoot() / "Caches");
    std::filesystem::remove_all(SetUpRoot() / "Keychain");
  }
};

}  // namespace

void TemporaryCacheFolders::SetUp() {
  SetUpRoot() = folder_.Path();
  platform::cache::ObjectCache::SetStorageDirectory(folder_.Path() / "Caches");
  platform::cache::ObjectCache::SetKeyDirectory(folder_.Path() / "Keychain");
  // The static makes a repeated SetUp add no second listener; googletest owns the appended one.
  [[maybe_unused]] static const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshCacheForEachTest);
    return true;
  }();
}

void TemporaryCacheFolders::TearDown() { WaitForTheWorkToEnd(); }

const std::filesystem::path& TemporaryCacheFolders::Root() { return SetUpRoot(); }

}  // namespace velkaro::testing
