/*
 * Checks stepping through a list of records: where LoadRecords positions the view model, when the
 * previous and next commands may run, and what happens for a record that is not in the list.
 * Records are matched by pointer, not by content. The fixture catches log output in a sink, so
 * that a test can tell a warning from silence. The rights are asked of the current context when a
 * view model is built, so the context has to be registered first.
 */
#include "viewmodels/RecordPagerViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Enum.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "server/ICurrentContextService.h"
#include "server/records/RightId.h"
#include "tests/support/FakeCurrentContext.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::locator::Locator;
using Records = std::vector<std::shared_ptr<const MainEntityRecord>>;

// The records at 1 to 3 are equal in content but separate objects, so only the pointer tells them
// apart.
Records FiveRecords() {
  Records records;
  for (int number : {10, 20, 20, 20, 50}) {
    MainEntityRecord record;
    record.Number1 = 7;
    record.OptionalNumber1 = number;
    records.push_back(std::make_shared<const MainEntityRecord>(record));
  }
  return records;
}

class RecordPagerViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::locator::LogManager::Instance()->SetSink(sink_); }
  void TearDown() override {
    // Queued work runs before the services and the sink it may use are taken away.
    MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // Describes both commands in one text, such as "- next" at the start of a list. Runs the loop
  // first, so that pending updates of the commands' state are counted.
  std::string Steps(RecordPagerViewModel& vm) {
    MainLoop::Instance().RunUntilIdle();
    return std::string(vm.PreviousCommand->CanExecuteNow() ? "previous" : "-") + " " +
           (vm.NextCommand->CanExecuteNow() ? "next" : "-");
  }

  const std::shared_ptr<platform::locator::CapturingSink> sink_ =
      std::make_shared<platform::locator::CapturingSink>();
};

TEST_F(RecordPagerViewModelTest, PositionsOnTheVeryRecordAmongEqualOnes) {
  RecordPagerViewModel vm;
  const Records records = FiveRecords();
  ASSERT_EQ(records[2]->OptionalNumber1, records[3]->OptionalNumber1);
  vm.LoadRecords(records, records[3]);
  // A search by content would stop at 1, the first of the equal records.
  EXPECT_EQ(vm.Index.Get(), 3);
  EXPECT_EQ(vm.Current(), records[3]);
  EXPECT_EQ(vm.CurrentTitle(), "20");
  vm.LoadRecords(records, records[1]);
  EXPECT_EQ(vm.Index.Get(), 1);
  EXPECT_EQ(vm.Items->Items(), records);
}

TEST_F(RecordPagerViewModelTest, StepsCanRunInsideTheListOnly) {
  RecordPagerViewModel vm;
  const Records records = FiveRecords();
  struct Case {
    const char* Name;
    Records List;
    std::shared_ptr<const MainEntityRecord> Record;
    int32_t Index;
    std::string Steps;
  };
  const Case cases[] = {
      {"third of five", records, records[2], 2, "previous next"},
      {"first of five", records, records[0], 0, "- next"},
      {"last of five", records, records[4], 4, "previous -"},
      {"the only one", {records[1]}, records[1], 0, "- -"},
      {"an empty list", {}, nullptr, 0, "- -"},
  };
  // One view model serves all cases, so a load also has to replace the state left by the one
  // before.
  for (const Case& c : cases) {
    vm.LoadRecords(c.List, c.Record);
    EXPECT_EQ(vm.Index.Get(), c.Index) << c.Name;
    EXPECT_EQ(Steps(vm), c.Steps) << c.Name;
  }
  // The empty list was loaded last, so there is no current record and the title is empty.
  EXPECT_EQ(vm.Current(), nullptr);
  EXPECT_EQ(vm.CurrentTitle(), "");
  EXPECT_TRUE(sink_->Records().empty()) << "no record asked for, none missing";

  // Run anyway at either end, a step changes nothing.
  MainLoop::Instance().RunUntil(vm.NextCommand->Execute().Start());
  // Still the empty list, where the index must not move on to 1.
  EXPECT_EQ(vm.Index.Get(), 0);
  vm.LoadRecords(records, records[4]);
  MainLoop::Instance().RunUntil(vm.NextCommand->Execute().Start());
  EXPECT_EQ(vm.Index.Get(), 4);
  MainLoop::Instance().RunUntil(vm.PreviousCommand->Execute().Start());
  EXPECT_EQ(vm.Index.Get(), 3);
  EXPECT_EQ(Steps(vm), "previous next");
}

TEST_F(RecordPagerViewModelTest, ARecordNotInTheListShowsTheFirstWithAWarning) {
  RecordPagerViewModel vm;
  const Records records = FiveRecords();
  vm.LoadRecords(records, records[4]);
  // A copy with the same content is not the record in the list. The index was 4 before, so the 0
  // below shows a real move to the first record.
  vm.LoadRecords(records, std::make_shared<const MainEntityRecord>(*records[4]));
  EXPECT_EQ(vm.Index.Get(), 0);
  EXPECT_EQ(vm.Current(), records[0]);
  ASSERT_EQ(sink_->Records().size(), 1u);
  EXPECT_EQ(sink_->Records()[0].Level, platform::locator::LogLevel::Warn);
}

TEST_F(RecordPagerViewModelTest, TheTwoRightsAreAskedOnceAndNoContextIsNoRights) {
  {
    RecordPagerViewModel vm;
    EXPECT_FALSE(vm.HasRightOne.Get());
    EXPECT_FALSE(vm.HasRightTwo.Get());
  }
  for (const bool withRecord : {false, true}) {
    // With false the context holds no rights set at all; with true the set has one name, and only
    // the first right is granted.
    RightsSet rights;
    rights.RightNames = {platform::core::EnumName(RightId::HeatAlerts)};
    auto context = std::make_shared<testing::FakeCurrentContext>(
        withRecord ? std::make_shared<const RightsSet>(rights) : nullptr);
    Locator::Current().RegisterConstant<ICurrentContextService>(context);
    RecordPagerViewModel vm;
    EXPECT_EQ(vm.HasRightOne.Get(), withRecord);
    EXPECT_FALSE(vm.HasRightTwo.Get());
    // The context is new in each round, so this list proves one question per right, in the order
    // 1, 2, even when there is no rights set.
    EXPECT_EQ(context->AskedRights(), (std::vector<int32_t>{1, 2}));
  }
}

}  // namespace
}  // namespace velkaro
