#include "settings/MigratingKeyValueStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeKeyValueStore.h"
#include "StoreTestFolders.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "settings/SharedAsyncService.h"
#include "settings/SharedDefaultsStore.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Op = FakeKeyValueStore::Operation;

class MigratingKeyValueStoreTest : public ::testing::Test {
 protected:
  MigratingKeyValueStoreTest()
      : journal_(std::make_shared<Journal>()),
        primary_(std::make_shared<FakeKeyValueStore>("primary", journal_)),
        first_(std::make_shared<FakeKeyValueStore>("first", journal_)),
        second_(std::make_shared<FakeKeyValueStore>("second", journal_)),
        store_(primary_, {first_, second_}) {
    platform::locator::LogManager::Instance()->SetSink(logs_);
  }
  ~MigratingKeyValueStoreTest() override {
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  std::vector<std::string> Calls() const { return journal_->Lines(); }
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
  EXPECT_THAT(Calls(), ElementsAre("primary get k", "first get k", "second get k", "primary set k",
                                   "first remove k", "second remove k"));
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
  EXPECT_THAT(Calls(), ElementsAre("primary get k"));
}

TEST_F(MigratingKeyValueStoreTest, PrimaryFailureOtherThanAMissingKeyIsReported) {
  primary_->Fail(Op::Get);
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
  EXPECT_THAT(Calls(), ElementsAre("primary get k", "first get k", "primary set k"));
  EXPECT_EQ(WarningLines(), 1u);
}

TEST_F(MigratingKeyValueStoreTest, ValueMovedByAnOverlappingReadIsFoundInPrimary) {
  primary_->HoldReads();
  platform::async::Task<int32_t> read = store_.GetAsync<int32_t>("k");
  // Primary had no value when asked; meanwhile another read moved it there from a legacy store.
  primary_->Put("k", "7");
  primary_->ReleaseReads();
  EXPECT_EQ(Wait(read), 7);
  EXPECT_THAT(Calls(),
              ElementsAre("primary get k", "first get k", "second get k", "primary get k"));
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
  EXPECT_THAT(Calls(), ElementsAre("primary remove k", "first remove k"));
  EXPECT_EQ(second_->Find("k"), "2");
}

class MigratingIntoTheSharedSuiteTest : public DeviceTest {};

TEST_F(MigratingIntoTheSharedSuiteTest, CachedValueMovesIntoTheAppGroupSuite) {
  auto shared = std::make_shared<SharedDefaultsStore>();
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
