/*
 * Checks the service that keeps settings in four cache stores. The accessors A to D name those
 * stores, values are planted or probed in them directly, and FailNext makes the next operation of
 * one kind fail once. From this the tests pin the read order, the removal order, which failures
 * end an operation, and that a write waits for the one before it. The service is built in SetUp,
 * once the cache has its folders.
 */
#include "settings/SharedAsyncService.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <thread>

#include "StoreTestFolders.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using platform::cache::CacheOperation;
using platform::cache::CacheStore;
using platform::cache::CacheStoreError;
using platform::cache::ObjectCache;

class SharedAsyncServiceTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    service_ = std::make_unique<SharedAsyncService>();
  }

  static CacheStore& A() { return ObjectCache::UserAccount(); }
  static CacheStore& B() { return ObjectCache::LocalMachine(); }
  static CacheStore& C() { return ObjectCache::Secure(); }
  static CacheStore& D() { return ObjectCache::InMemory(); }

  // Just a missing key counts as absent; another read error leaves the helper as an exception, so
  // an injected failure cannot pass for an empty store.
  static bool Holds(CacheStore& store, const std::string& key) {
    try {
      Wait(store.Get<int32_t>(key));
      return true;
    } catch (const platform::core::KeyNotFoundError&) {
      return false;
    }
  }

  std::unique_ptr<SharedAsyncService> service_;
};

TEST_F(SharedAsyncServiceTest, ReadFallsBackFromAToBToC) {
  Wait(C().Insert("inC", 3));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>("inC")), 3);

  Wait(B().Insert("inB", 2));
  Wait(C().Insert("inB", 3));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>("inB")), 2);

  EXPECT_THROW(Wait(service_->GetAsync<int32_t>("nowhere")), platform::core::KeyNotFoundError);
}

TEST_F(SharedAsyncServiceTest, ValueInAIsReturnedWithoutReadingB) {
  Wait(A().Insert("both", 1));
  Wait(B().Insert("both", 2));
  B().FailNext(CacheOperation::Read);
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>("both")), 1);
  // The injected failure is still waiting for B's next read.
  EXPECT_THROW(Wait(B().Get<int32_t>("both")), CacheStoreError);
}

TEST_F(SharedAsyncServiceTest, ReadFailureOtherThanAMissingKeyIsNotPassedOver) {
  Wait(A().Insert("newer", 5));
  Wait(B().Insert("newer", 1));
  // Passing over the failure would give B's older 1. The injected failure is used up by one read,
  // so the second call gets 5.
  A().FailNext(CacheOperation::Read);
  EXPECT_THROW(Wait(service_->GetAsync<int32_t>("newer")), CacheStoreError);
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>("newer")), 5);
}

TEST_F(SharedAsyncServiceTest, WriteGoesToAInTheCachesOwnFormAndReadsBack) {
  Wait(service_->SetAsync<std::string>("name", "alpha"));
  EXPECT_EQ(Wait(service_->GetAsync<std::string>("name")), "alpha");
  EXPECT_EQ(Wait(A().Get<std::string>("name")), "alpha");
  EXPECT_FALSE(Holds(B(), "name"));

  // An entry written by the cache with the value's own type reads back through the service.
  Wait(C().Insert("list", std::vector<int64_t>{9007199254740993, -2}));
  // The first number is 2^53 + 1, which a double cannot hold: it would come back as
  // 9007199254740992 if the value went through floating point on its way.
  EXPECT_EQ(Wait(service_->GetAsync<std::vector<int64_t>>("list")),
            (std::vector<int64_t>{9007199254740993, -2}));
}

TEST_F(SharedAsyncServiceTest, FailedInsertFailsTheWriteAndReleasesTheGate) {
  A().FailNext(CacheOperation::Insert);
  EXPECT_THROW(Wait(service_->SetAsync("value", 1)), CacheStoreError);
  EXPECT_FALSE(Holds(A(), "value"));
  A().FailNext(CacheOperation::Flush);
  EXPECT_THROW(Wait(service_->SetAsync("value", 2)), CacheStoreError);
  // A gate left closed by the failed insert or the failed flush would keep this third write
  // waiting.
  Wait(service_->SetAsync("value", 3));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>("value")), 3);
}

TEST_F(SharedAsyncServiceTest, SecondWriteStartsOnlyAfterTheFirstHasFlushed) {
  // Hold A's own thread, so nothing issued to A runs before the test lets it.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto blocker = A().GetOrCreate<int32_t>("blocker", [released] {
    released.wait();
    return 0;
  });

  std::optional<platform::async::Task<>> first;
  std::optional<platform::async::Task<>> second;
  std::optional<platform::async::Task<int32_t>> probe;
  // Off the main thread every step runs inline, so without the gate both inserts would be
  // issued before the probe.
  std::thread([&] {
    first.emplace(service_->SetAsync("first", 1));
    second.emplace(service_->SetAsync("second", 2));
    probe.emplace(A().Get<int32_t>("second"));
  }).join();
  release.set_value();

  Wait(*first);
  Wait(*second);
  Wait(blocker);
  // The probe was issued after both writes were called and yet finds no key: the insert of the
  // second write was still held back by the first, and came only once that had flushed.
  EXPECT_THROW(Wait(*probe), platform::core::KeyNotFoundError);
  EXPECT_EQ(Wait(A().Get<int32_t>("second")), 2);
}

TEST_F(SharedAsyncServiceTest, RemoveClearsAllFourStores) {
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) Wait(store->Insert("all", 1));
  // A key held by one store alone: the removal must get through the three that lack it without
  // failing.
  Wait(D().Insert("onlyD", 4));
  Wait(service_->RemoveAsync("all"));
  Wait(service_->RemoveAsync("onlyD"));
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) {
    EXPECT_FALSE(Holds(*store, "all")) << store->Name();
  }
  EXPECT_FALSE(Holds(D(), "onlyD"));
}

TEST_F(SharedAsyncServiceTest, FailedRemovalInBLeavesDAndCAndDoesNotBlockTheNextOperation) {
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) Wait(store->Insert("kept", 1));
  B().FailNext(CacheOperation::Invalidate);
  EXPECT_THROW(Wait(service_->RemoveAsync("kept")), CacheStoreError);
  EXPECT_FALSE(Holds(A(), "kept"));
  // The removal goes A, B, D, C and ends at the first failure, so A has lost the key while the
  // three others still hold it.
  EXPECT_TRUE(Holds(B(), "kept"));
  EXPECT_TRUE(Holds(D(), "kept"));
  EXPECT_TRUE(Holds(C(), "kept"));
  // Read from B after the miss in A, which also shows that the failed removal let the next
  // operation through.
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>("kept")), 1);
}

TEST_F(SharedAsyncServiceTest, FailedRemovalInDKeepsTheKeyInCAlone) {
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) Wait(store->Insert("order", 1));
  D().FailNext(CacheOperation::Invalidate);
  EXPECT_THROW(Wait(service_->RemoveAsync("order")), CacheStoreError);
  EXPECT_FALSE(Holds(A(), "order"));
  EXPECT_FALSE(Holds(B(), "order"));
  // D failed to remove the key and C comes after it, so both still hold it; a read would therefore
  // still find the value in C.
  EXPECT_TRUE(Holds(D(), "order"));
  EXPECT_TRUE(Holds(C(), "order"));
}

}  // namespace
}  // namespace velkaro::test
