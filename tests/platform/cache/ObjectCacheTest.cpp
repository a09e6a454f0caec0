/*
 * Drives the process-wide ObjectCache through its life: naming it, setting it up, using its four
 * stores, resetting it and ending the process. Its state is static, so the fixture resets it
 * around each test, and every test then gives its own name and folders before Initialize. The exit
 * test does its work in a child process, because it has to watch a real exit.
 */
#include "platform/cache/ObjectCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CacheTestSupport.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"

namespace platform::cache::test {
namespace {

using async::Wait;

// Each test starts from a cache not yet set up, and closes it before its folder goes.
class ObjectCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ObjectCache::Reset(); }
  void TearDown() override { ObjectCache::Reset(); }

  // As a member it is destroyed after TearDown, when the reset has already closed the files in it.
  TempFolder folder;
};

TEST_F(ObjectCacheTest, SetsUpOnceUnderRacingThreadsWithFourDistinctStores) {
  EXPECT_FALSE(ObjectCache::IsInitialized());
  EXPECT_THROW(ObjectCache::UserAccount(), core::InvalidOperationError);
  EXPECT_THROW(ObjectCache::Initialize(), core::InvalidOperationError);
  // The name becomes part of paths such as Caches/VelkaroTest/user.db, so one that is empty,
  // climbs up or holds a separator is refused.
  for (const char* name : {"", "..", "a/b"}) {
    EXPECT_THROW(ObjectCache::SetApplicationName(name), core::ArgumentError) << name;
  }

  ObjectCache::SetApplicationName("VelkaroTest");
  ObjectCache::SetStorageDirectory(folder.Path() / "Caches");
  ObjectCache::SetKeyDirectory(folder.Path() / "Keychain");
  // A key file left short by a crash costs the protected store's entries, not the cache.
  std::filesystem::create_directories(folder.Path() / "Keychain");
  std::ofstream(folder.Path() / "Keychain" / "VelkaroTest.cache.key") << "short";
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes its own element and the vector never
  // reallocates under them.
  std::vector<CacheStore*> seen(8);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] {
      ObjectCache::Initialize();
      seen[i] = &ObjectCache::Secure();
    });
  }
  for (auto& thread : threads) thread.join();
  // One distinct pointer among eight means that every thread got the same store.
  EXPECT_EQ(std::set<CacheStore*>(seen.begin(), seen.end()).size(), 1u);

  std::set<CacheStore*> stores{&ObjectCache::UserAccount(), &ObjectCache::LocalMachine(),
                               &ObjectCache::Secure(), &ObjectCache::InMemory()};
  EXPECT_EQ(stores.size(), 4u);
  // All four inserts come before the first read: if two stores shared their entries, the later
  // name would overwrite the earlier one and a read below would show it.
  for (auto* store : stores) Wait(store->Insert("key", store->Name()));
  for (auto* store : stores) EXPECT_EQ(Wait(store->Get<std::string>("key")), store->Name());
  Wait(ObjectCache::UserAccount().Flush());
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Caches" / "VelkaroTest" / "user.db"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Keychain" / "VelkaroTest.cache.key"));
}

TEST_F(ObjectCacheTest, AResetClosesTheStoresAndTheNextSetUpOpensTheirFilesAgain) {
  ObjectCache::SetStorageDirectory(folder.Path() / "Caches");
  ObjectCache::SetKeyDirectory(folder.Path() / "Keychain");
  ObjectCache::SetApplicationName("VelkaroTest");
  ObjectCache::Initialize();
  Wait(ObjectCache::UserAccount().Insert("kept", 1));
  Wait(ObjectCache::Secure().Insert("secret", 2));
  Wait(ObjectCache::InMemory().Insert("gone", 3));
  // Not flushed: the reset finishes what was queued.
  static_cast<void>(ObjectCache::UserAccount().Insert("queued", 4));

  ObjectCache::Reset();
  EXPECT_FALSE(ObjectCache::IsInitialized());
  EXPECT_THROW(ObjectCache::UserAccount(), core::InvalidOperationError);
  EXPECT_THROW(ObjectCache::Initialize(), core::InvalidOperationError) << "the name is forgotten";

  // Only the name is set again. The entries are still found below, so the two directories outlive
  // a reset.
  ObjectCache::SetApplicationName("VelkaroTest");
  ObjectCache::Initialize();
  EXPECT_EQ(Wait(ObjectCache::UserAccount().Get<int>("kept")), 1);
  EXPECT_EQ(Wait(ObjectCache::UserAccount().Get<int>("queued")), 4);
  EXPECT_EQ(Wait(ObjectCache::Secure().Get<int>("secret")), 2);
  EXPECT_THROW(Wait(ObjectCache::InMemory().Get<int>("gone")), core::KeyNotFoundError);
}

// The stores finish their queued work while the process ends, so what that work uses must
// still be there.
TEST(ObjectCacheExitTest, WritesStillQueuedAtExitFinishCleanly) {
  // This style runs the test binary anew for the child instead of only forking, which matters once
  // threads are in use.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder;
  EXPECT_EXIT(
      {
        ObjectCache::SetApplicationName("VelkaroTest");
        ObjectCache::SetStorageDirectory(folder.Path() / "Caches");
        ObjectCache::SetKeyDirectory(folder.Path() / "Keychain");
        ObjectCache::Initialize();
        for (int i = 0; i < 20; ++i) {
          // The result is dropped, so up to twenty writes can still be waiting when std::exit
          // begins to destroy static objects. A crash there would change the exit status and fail
          // the test.
          static_cast<void>(ObjectCache::UserAccount().Insert("key" + std::to_string(i), i));
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::cache::test
