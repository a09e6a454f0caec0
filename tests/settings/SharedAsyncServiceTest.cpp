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

// The cache is shared by the whole test run, so every test keys its entries by its own name.
class SharedAsyncServiceTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    service_ = std::make_unique<SharedAsyncService>();
  }

  static std::string Key(const std::string& name) {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." +
           name;
  }

  static CacheStore& A() { return ObjectCache::UserAccount(); }
  static CacheStore& B() { return ObjectCache::LocalMachine(); }
  static CacheStore& C() { return ObjectCache::Secure(); }
  static CacheStore& D() { return ObjectCache::InMemory(); }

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
  Wait(C().Insert(Key("inC"), 3));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>(Key("inC"))), 3);

  Wait(B().Insert(Key("inB"), 2));
  Wait(C().Insert(Key("inB"), 3));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>(Key("inB"))), 2);

  EXPECT_THROW(Wait(service_->GetAsync<int32_t>(Key("nowhere"))), platform::core::KeyNotFoundError);
}

TEST_F(SharedAsyncServiceTest, ValueInAIsReturnedWithoutReadingB) {
  Wait(A().Insert(Key("both"), 1));
  Wait(B().Insert(Key("both"), 2));
  B().FailNext(CacheOperation::Read);
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>(Key("both"))), 1);
  // The injected failure is still waiting for B's next read.
  EXPECT_THROW(Wait(B().Get<int32_t>(Key("both"))), CacheStoreError);
}

TEST_F(SharedAsyncServiceTest, ReadFailureOtherThanAMissingKeyIsNotPassedOver) {
  Wait(A().Insert(Key("newer"), 5));
  Wait(B().Insert(Key("newer"), 1));
  A().FailNext(CacheOperation::Read);
  EXPECT_THROW(Wait(service_->GetAsync<int32_t>(Key("newer"))), CacheStoreError);
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>(Key("newer"))), 5);
}

TEST_F(SharedAsyncServiceTest, WriteGoesToAInTheCachesOwnFormAndReadsBack) {
  Wait(service_->SetAsync<std::string>(Key("name"), "alpha"));
  EXPECT_EQ(Wait(service_->GetAsync<std::string>(Key("name"))), "alpha");
  EXPECT_EQ(Wait(A().Get<std::string>(Key("name"))), "alpha");
  EXPECT_FALSE(Holds(B(), Key("name")));

  // An entry written by the cache with the value's own type reads back through the service.
  Wait(C().Insert(Key("list"), std::vector<int64_t>{9007199254740993, -2}));
  EXPECT_EQ(Wait(service_->GetAsync<std::vector<int64_t>>(Key("list"))),
            (std::vector<int64_t>{9007199254740993, -2}));
}

TEST_F(SharedAsyncServiceTest, FailedInsertFailsTheWriteAndReleasesTheGate) {
  A().FailNext(CacheOperation::Insert);
  EXPECT_THROW(Wait(service_->SetAsync(Key("value"), 1)), CacheStoreError);
  EXPECT_FALSE(Holds(A(), Key("value")));
  A().FailNext(CacheOperation::Flush);
  EXPECT_THROW(Wait(service_->SetAsync(Key("value"), 2)), CacheStoreError);
  Wait(service_->SetAsync(Key("value"), 3));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>(Key("value"))), 3);
}

TEST_F(SharedAsyncServiceTest, SecondWriteStartsOnlyAfterTheFirstHasFlushed) {
  // Hold A's own thread, so nothing issued to A runs before the test lets it.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto blocker = A().GetOrCreate<int32_t>(Key("blocker"), [released] {
    released.wait();
    return 0;
  });

  std::optional<platform::async::Task<>> first;
  std::optional<platform::async::Task<>> second;
  std::optional<platform::async::Task<int32_t>> probe;
  // Off the main thread every step runs inline, so without the gate both inserts would be
  // issued before the probe.
  std::thread([&] {
    first.emplace(service_->SetAsync(Key("first"), 1));
    second.emplace(service_->SetAsync(Key("second"), 2));
    probe.emplace(A().Get<int32_t>(Key("second")));
  }).join();
  release.set_value();

  Wait(*first);
  Wait(*second);
  Wait(blocker);
  EXPECT_THROW(Wait(*probe), platform::core::KeyNotFoundError);
  EXPECT_EQ(Wait(A().Get<int32_t>(Key("second"))), 2);
}

TEST_F(SharedAsyncServiceTest, RemoveClearsAllFourStores) {
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) Wait(store->Insert(Key("all"), 1));
  Wait(D().Insert(Key("onlyD"), 4));
  Wait(service_->RemoveAsync(Key("all")));
  Wait(service_->RemoveAsync(Key("onlyD")));
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) {
    EXPECT_FALSE(Holds(*store, Key("all"))) << store->Name();
  }
  EXPECT_FALSE(Holds(D(), Key("onlyD")));
}

TEST_F(SharedAsyncServiceTest, FailedRemovalInBLeavesDAndCAndDoesNotBlockTheNextOperation) {
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) Wait(store->Insert(Key("kept"), 1));
  B().FailNext(CacheOperation::Invalidate);
  EXPECT_THROW(Wait(service_->RemoveAsync(Key("kept"))), CacheStoreError);
  EXPECT_FALSE(Holds(A(), Key("kept")));
  EXPECT_TRUE(Holds(B(), Key("kept")));
  EXPECT_TRUE(Holds(D(), Key("kept")));
  EXPECT_TRUE(Holds(C(), Key("kept")));
  EXPECT_EQ(Wait(service_->GetAsync<int32_t>(Key("kept"))), 1);
}

TEST_F(SharedAsyncServiceTest, FailedRemovalInDKeepsTheKeyInCAlone) {
  for (CacheStore* store : {&A(), &B(), &C(), &D()}) Wait(store->Insert(Key("order"), 1));
  D().FailNext(CacheOperation::Invalidate);
  EXPECT_THROW(Wait(service_->RemoveAsync(Key("order"))), CacheStoreError);
  EXPECT_FALSE(Holds(A(), Key("order")));
  EXPECT_FALSE(Holds(B(), Key("order")));
  EXPECT_TRUE(Holds(D(), Key("order")));
  EXPECT_TRUE(Holds(C(), Key("order")));
}

}  // namespace
}  // namespace velkaro::test
