/*
 * Checks how a store that falls back to older stores moves what it finds there into its primary
 * store. The fixture joins a primary and two legacy fakes that write to one journal, so a test can
 * compare the order of calls across stores, while a captured log shows the failures that were
 * swallowed. Tests plant values with Put, make an operation fail or hold reads back, and then look
 * at the result, the stored text and the journal. The overlap tests stop a read at a chosen point,
 * start a second operation and release the read.
 */
#include "settings/MigratingKeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeKeyValueStore.h"
#include "StoreTestFolders.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "settings/SharedAsyncService.h"
#include "settings/SharedDefaultsStore.h"

namespace velkaro::test {
namespace {

using platform::async::ThreadPool;
using platform::async::Wait;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using Op = FakeKeyValueStore::Operation;

// Members are built in declaration order: the journal before the fakes that share it, and the
// store under test last, since it takes the fakes. Moving it up would hand it pointers that are
// not set yet.
class MigratingKeyValueStoreTest : public ::testing::Test {
 protected:
  MigratingKeyValueStoreTest()
      : journal_(std::make_shared<Journal>()),
        primary_(std::make_shared<FakeKeyValueStore>("primary", journal_)),
        first_(std::make_shared<FakeKeyValueStore>("first", journal_)),
        second_(std::make_shared<FakeKeyValueStore>("second", journal_)),
        store_(primary_, {first_, second_}) {
    // The log manager is one instance for the whole process, so the sink set here has to be taken
    // out again in the destructor, or later tests would go on logging into this fixture's records.
    platform::locator::LogManager::Instance()->SetSink(logs_);
  }
  ~MigratingKeyValueStoreTest() override {
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  std::vector<std::string> Calls() const { return journal_->Lines(); }
  // The calls made once the work under way has run as far as it can: up to a held read.
  std::vector<std::string> CallsOnceSettled() const {
    EXPECT_TRUE(ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::FromSeconds(10)));
    return Calls();
  }
  // Failures the store caught and went on from: warnings with their error.
  std::size_t WarningLines() const {
    std::size_t count = 0;
    for (const auto& record : logs_->Records()) {
      if (record.LoggerName != "MigratingKeyValueStore" || !record.HasError()) continue;
      EXPECT_EQ(record.Level, platform::locator::LogLevel::Warn) << record.Text;
      ++count;
    }
    return count;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
  std::shared_ptr<Journal> journal_;
  std::shared_ptr<FakeKeyValueStore> primary_;
  std::shared_ptr<FakeKeyValueStore> first_;
  std::shared_ptr<FakeKeyValueStore> second_;
  MigratingKeyValueStore store_;
};

TEST_F(MigratingKeyValueStoreTest, KeyInPrimaryIsServedWithoutTouchingLegacyStores) {
  primary_->Put("k", "1");
  first_->Put("k", "2");
  EXPECT_EQ(Wait(store_.GetAsync<int32_t>("k")), 1);
  EXPECT_THAT(Calls(), ElementsAre("primary get k"));
}

TEST_F(MigratingKeyValueStoreTest, LegacyValueMovesToPrimaryAndLeavesEveryLegacyStore) {
  second_->Put("k", "\"old\"");
  EXPECT_EQ(Wait(store_.GetAsync<std::string>("k")), "old");
  // The primary store is asked once more right before the move: it may have got a value since.
  EXPECT_THAT(Calls(), ElementsAre("primary get k", "first get k", "second get k", "primary get k",
                                   "primary set k", "first remove k", "second remove k"));
  EXPECT_EQ(primary_->Find("k"), "\"old\"");
  EXPECT_FALSE(second_->Find("k"));

  journal_->Clear();
  EXPECT_EQ(Wait(store_.GetAsync<std::string>("k")), "old");
  EXPECT_THAT(Calls(), ElementsAre("primary get k"));
}

TEST_F(MigratingKeyValueStoreTest, KeyInNoStoreFailsNamingTheKeyAfterAskingPrimaryOnceMore) {
  try {
    Wait(store_.GetAsync<int32_t>("missing.key"));
    FAIL() << "no failure";
  } catch (const platform::core::KeyNotFoundError& error) {
    EXPECT_THAT(error.Message(), HasSubstr("missing.key"));
  }
  EXPECT_THAT(Calls(), ElementsAre("primary get missing.key", "first get missing.key",
                                   "second get missing.key", "primary get missing.key"));
}

TEST_F(MigratingKeyValueStoreTest, WithoutLegacyStoresAPrimaryMissFailsAtOnce) {
  MigratingKeyValueStore alone(primary_, {});
  EXPECT_THROW(Wait(alone.GetAsync<int32_t>("k")), platform::core::KeyNotFoundError);
  // One call here against four in the test above: with no legacy store to ask, the primary store
  // is not asked a second time.
  EXPECT_THAT(Calls(), ElementsAre("primary get k"));
}

TEST_F(MigratingKeyValueStoreTest, PrimaryFailureOtherThanAMissingKeyIsReported) {
  primary_->Fail(Op::Get);
  // The legacy value is there to be found: falling back on this failure would return 1 and hide
  // that the primary store could not be read.
  first_->Put("k", "1");
  EXPECT_THROW(Wait(store_.GetAsync<int32_t>("k")), platform::core::PlatformError);
  EXPECT_THAT(Calls(), ElementsAre("primary get k"));
}

TEST_F(MigratingKeyValueStoreTest, FailingLegacyReadMovesOnToTheNextLegacyStore) {
  first_->Fail(Op::Get);
  second_->Put("k", "2");
  EXPECT_EQ(Wait(store_.GetAsync<int32_t>("k")), 2);
  EXPECT_EQ(primary_->Find("k"), "2");
}

TEST_F(MigratingKeyValueStoreTest, FoundValueIsReturnedWhenARemovalFails) {
  first_->Put("k", "1");
  // The first legacy store in the list wins: 1 is returned and moved, and the 2 is dropped with
  // the removal below.
  second_->Put("k", "2");
  first_->Fail(Op::Remove);
  EXPECT_EQ(Wait(store_.GetAsync<int32_t>("k")), 1);
  EXPECT_EQ(primary_->Find("k"), "1");
  EXPECT_EQ(first_->Find("k"), "1");
  // The other legacy copies are still cleared.
  EXPECT_FALSE(second_->Find("k"));
  EXPECT_EQ(WarningLines(), 1u);
}

TEST_F(MigratingKeyValueStoreTest, FoundValueIsReturnedAndKeptInLegacyWhenThePrimaryWriteFails) {
  first_->Put("k", "1");
  primary_->Fail(Op::Set);
  EXPECT_EQ(Wait(store_.GetAsync<int32_t>("k")), 1);
  EXPECT_EQ(first_->Find("k"), "1");
  // No removal follows the failed write: the legacy copy is then the one place that still holds
  // the value.
  EXPECT_THAT(Calls(),
              ElementsAre("primary get k", "first get k", "primary get k", "primary set k"));
  EXPECT_EQ(WarningLines(), 1u);
}

TEST_F(MigratingKeyValueStoreTest, ValueMovedByAnOverlappingReadIsFoundInPrimary) {
  // The fake takes the value of a held read when the read is made, so this one will answer with a
  // missing key although the value is put before the release.
  primary_->HoldReads();
  platform::async::Task<int32_t> read = store_.GetAsync<int32_t>("k");
  // Primary had no value when asked; meanwhile another read moved it there from a legacy store.
  primary_->Put("k", "7");
  primary_->ReleaseReads();
  EXPECT_EQ(Wait(read), 7);
  EXPECT_THAT(Calls(),
              ElementsAre("primary get k", "first get k", "second get k", "primary get k"));
}

// A set or removal of the key that completes while the legacy store is still answering is newer
// than the value found there: the move must not undo it.
TEST_F(MigratingKeyValueStoreTest, WriteDuringTheLegacyReadIsKeptOverTheMovedValue) {
  using Write = std::function<platform::async::Task<>(const std::string&)>;
  // Kept is the text the primary store must end with; an empty one means that the key is gone. The
  // keys differ, so one case leaves nothing behind for the other.
  const struct Case {
    std::string Key;
    Write During;
    std::optional<std::string> Kept;
  } cases[] = {
      {"set", [this](const std::string& key) { return store_.SetAsync(key, 5); }, "5"},
      {"remove", [this](const std::string& key) { return store_.RemoveAsync(key); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    journal_->Clear();
    first_->Put(c.Key, "1");
    first_->HoldReads();
    platform::async::Task<int32_t> read = store_.GetAsync<int32_t>(c.Key);
    // The read must be parked in the legacy store before the write starts, or the two would not
    // overlap.
    ASSERT_THAT(CallsOnceSettled(), ElementsAre("primary get " + c.Key, "first get " + c.Key));
    // The write completes while the held read already carries the old 1. Even the removal, which
    // also clears the legacy store, cannot change that answer, so it is up to the move not to
    // store it.
    Wait(c.During(c.Key));
    first_->ReleaseReads();

    // The read that overlapped the write, and a read after both, give what the write left.
    const auto expectKept = [&c](platform::async::Task<int32_t> given) {
      if (c.Kept) {
        EXPECT_EQ(Wait(given), 5);
      } else {
        EXPECT_THROW(Wait(given), platform::core::KeyNotFoundError);
      }
    };
    expectKept(read);
    EXPECT_EQ(primary_->Find(c.Key), c.Kept);
    expectKept(store_.GetAsync<int32_t>(c.Key));
  }
}

TEST_F(MigratingKeyValueStoreTest, SetArrivingDuringTheMoveWaitsForItAndIsKept) {
  first_->Put("k", "1");
  first_->HoldReads();
  platform::async::Task<int32_t> read = store_.GetAsync<int32_t>("k");
  ASSERT_THAT(CallsOnceSettled(), ElementsAre("primary get k", "first get k"));
  // Held only now, after the first primary read has been answered, so that the read that stops is
  // the second look, made within the move.
  primary_->HoldReads();
  first_->ReleaseReads();
  // The move has its turn and asks the primary store whether it holds the key by now.
  ASSERT_THAT(CallsOnceSettled(), ElementsAre("primary get k", "first get k", "primary get k"));

  platform::async::Task<> set = store_.SetAsync("k", 5);
  // The move stands between its look at the primary store and its write. A set let through here
  // would be overwritten by the moved 1.
  EXPECT_FALSE(set.IsCompleted());
  primary_->ReleaseReads();
  EXPECT_EQ(Wait(read), 1);
  Wait(set);
  EXPECT_EQ(primary_->Find("k"), "5");
  EXPECT_FALSE(first_->Find("k"));
}

TEST_F(MigratingKeyValueStoreTest, TwoReadsMovingOneKeyWriteThePrimaryOnce) {
  first_->Put("k", "1");
  first_->HoldReads();
  platform::async::Task<int32_t> one = store_.GetAsync<int32_t>("k");
  platform::async::Task<int32_t> two = store_.GetAsync<int32_t>("k");
  // Both reads have missed in the primary store and both will bring 1 from the legacy store. Their
  // calls may interleave, so the order is not compared.
  ASSERT_THAT(CallsOnceSettled(),
              UnorderedElementsAre("primary get k", "primary get k", "first get k", "first get k"));
  first_->ReleaseReads();
  EXPECT_EQ(Wait(one), 1);
  EXPECT_EQ(Wait(two), 1);

  const std::vector<std::string> calls = Calls();
  // Whichever read moves second finds the key in the primary store on its second look and writes
  // nothing.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "primary set k"), 1);
  EXPECT_EQ(primary_->Find("k"), "1");
  EXPECT_FALSE(first_->Find("k"));
}

TEST_F(MigratingKeyValueStoreTest, WriteGoesToPrimaryOnlyAndRemoveClearsEveryStoreInOrder) {
  first_->Put("k", "1");
  Wait(store_.SetAsync("k", 5));
  EXPECT_EQ(Wait(store_.GetAsync<int32_t>("k")), 5);
  EXPECT_EQ(first_->Find("k"), "1");

  journal_->Clear();
  Wait(store_.RemoveAsync("k"));
  EXPECT_THAT(Calls(), ElementsAre("primary remove k", "first remove k", "second remove k"));
  EXPECT_FALSE(first_->Find("k"));
}

TEST_F(MigratingKeyValueStoreTest, FirstFailingRemovalStopsTheRemoval) {
  second_->Put("k", "2");
  first_->Fail(Op::Remove);
  EXPECT_THROW(Wait(store_.RemoveAsync("k")), platform::core::PlatformError);
  // The second legacy store is not asked, and the error reaches the caller, unlike a removal that
  // fails during a move.
  EXPECT_THAT(Calls(), ElementsAre("primary remove k", "first remove k"));
  EXPECT_EQ(second_->Find("k"), "2");
}

class MigratingIntoTheSharedSuiteTest : public DeviceTest {};

TEST_F(MigratingIntoTheSharedSuiteTest, CachedValueMovesIntoTheAppGroupSuite) {
  auto shared = std::make_shared<SharedDefaultsStore>();
  // Real stores take the place of the fakes. The number 4 goes into the cache as a typed entry,
  // comes back through the legacy service and is stored in the suite as the text "4".
  MigratingKeyValueStore store(shared, {std::make_shared<SharedAsyncService>()});
  const std::string key = "MigratingIntoTheSharedSuite.index";
  Wait(platform::cache::ObjectCache::LocalMachine().Insert(key, 4));

  EXPECT_EQ(Wait(store.GetAsync<int32_t>(key)), 4);
  EXPECT_EQ(shared->GetText(key), "4");
  EXPECT_THROW(Wait(platform::cache::ObjectCache::LocalMachine().Get<int32_t>(key)),
               platform::core::KeyNotFoundError);
}

}  // namespace
}  // namespace velkaro::test
