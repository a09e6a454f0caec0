/*
 * Checks that a store that cannot open fails alone: building the set logs one error and does not
 * throw, the three other stores still write and read, and using the protected one throws
 * CacheStoreError.
 */
#include "platform/cache/CacheStoreSet.h"

#include <gtest/gtest.h>

#include <fstream>

#include "CacheTestSupport.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreError.h"

namespace platform::cache::test {
namespace {

using async::Wait;

TEST(CacheStoreSetTest, AProtectedStoreThatCannotOpenFailsAlone) {
  TempFolder folder;
  // The key's folder would have to be inside a plain file.
  std::ofstream(folder.Path() / "Keychain") << "not a folder";
  CapturedLogs logs;
  CacheStoreSet stores(folder.Path() / "Caches", folder.Path() / "Keychain" / "app.key");
  EXPECT_EQ(logs.Errors(), 1u);
  for (CacheStore* store : {&stores.UserAccount(), &stores.LocalMachine(), &stores.InMemory()}) {
    Wait(store->Insert("key", store->Name()));
    EXPECT_EQ(Wait(store->Get<std::string>("key")), store->Name());
  }
  // The failed opening shows again at each use, whether a write, a read or a removal, and never
  // passes for a missing key.
  EXPECT_THROW(Wait(stores.Secure().Insert("token", std::string("secret"))), CacheStoreError);
  EXPECT_THROW(Wait(stores.Secure().Get<std::string>("token")), CacheStoreError);
  EXPECT_THROW(Wait(stores.Secure().Invalidate("token")), CacheStoreError);
}

}  // namespace
}  // namespace platform::cache::test
