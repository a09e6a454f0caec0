/*
 * Drives PageLauncherViewModel over an entries source that is loaded from the test database. The
 * tests follow three paths: search text and predicate down to the visible list, sync runs and
 * loads into the refreshing flag or the log, and the open commands through the locator to the page
 * that gets pushed. Tests that need rows store them before InitializedSource, and a row stored
 * later shows up after Reload. The open commands depend on which services are registered at the
 * moment they run, so that test registers fresh fakes for each case.
 */
#include "viewmodels/dashboard/PageLauncherViewModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/locator/Locator.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/MainLoopPump.h"
#include "tests/viewmodels/dashboard/DashboardFixture.h"

namespace velkaro::test {
namespace {

using platform::core::TimeSpan;

class PageLauncherViewModelTest : public DashboardFixture {
 protected:
  // Reduces records to their Number1 values in list order, so that one comparison checks both
  // content and order.
  static std::vector<int32_t> Numbers(const std::vector<IEntriesSource::RecordPtr>& records) {
    std::vector<int32_t> numbers;
    for (const auto& record : records) numbers.push_back(record->Number1);
    return numbers;
  }
  // Runs what is queued on the main loop, so that a launched sync has taken effect before the next
  // check.
  static void Pump() { platform::async::MainLoop::Instance().RunUntilIdle(); }
};

TEST_F(PageLauncherViewModelTest, ItemsAreThePredicatesRecordsWhoseOrderNumberContainsTheText) {
  // Indexed by number - 1. Record 5 has 31, which contains both a 1 and a 3, so its absence from
  // those two searches shows that the predicate holds together with the text.
  const std::optional<int32_t> orderNumbers[] = {12, 21, 3, std::nullopt, 31};
  for (int32_t number = 1; number <= 5; ++number) {
    MainEntityRecord entity = Entity(number);
    entity.OptionalNumber1 = orderNumbers[number - 1];
    Store(entity);
  }
  const auto source = InitializedSource();
  PageLauncherViewModel launcher(
      source, [](const MainEntityRecord& record) { return record.Number1 != 5; });
  // Reads the live list anew at each call, so it can be used after every search and reload.
  const auto items = [&] { return Numbers(launcher.Items().Items()); };
  // Mode 0 orders by order number, absent first.
  EXPECT_EQ(items(), (std::vector<int32_t>{4, 3, 1, 2}));
  struct Case {
    const char* Text;
    std::vector<int32_t> Numbers;
  };
  // The text may match anywhere: "1" finds 12 and 21, while "21" finds record 2 alone. Blank text
  // counts as no search, and only then does record 4, which has no order number, appear.
  const Case cases[] = {{"1", {1, 2}},        {"21", {2}}, {"3", {3}},
                        {"  ", {4, 3, 1, 2}}, {"9", {}},   {"", {4, 3, 1, 2}}};
  for (const Case& c : cases) {
    launcher.SearchText.Set(c.Text);
    EXPECT_EQ(items(), c.Numbers) << '"' << c.Text << '"';
  }
  // Addresses are compared because both accessors must give the same live list, not two equal
  // ones.
  EXPECT_EQ(&launcher.Entries(), &launcher.Items());

  launcher.SearchText.Set("1");
  MainEntityRecord added = Entity(6);
  // 100 contains a 1 and sorts after 12 and 21, so record 6 comes last if the search text still
  // applies after the reload.
  added.OptionalNumber1 = 100;
  Store(added);
  Reload(*source);
  EXPECT_EQ(items(), (std::vector<int32_t>{1, 2, 6}));
}

TEST_F(PageLauncherViewModelTest, RefreshingLastsUntilHalfASecondAfterTheLastOfThreeActivities) {
  const auto source = InitializedSource();
  PageLauncherViewModel launcher(source);
  std::vector<bool> seen;
  const auto following = launcher.IsRefreshing.Changes().Subscribe(
      [&](bool refreshing) { seen.push_back(refreshing); });
  // A second is longer than the quiet period, so nothing from the set-up can still hold the flag
  // on.
  Advance(TimeSpan::FromSeconds(1));

  coordinator->SyncCommand()->Execute().Launch();
  Pump();
  EXPECT_TRUE(launcher.IsRefreshing.Get());
  launcher.SyncCommand()->Execute().Launch();
  Pump();
  Reload(*source);
  // Counted from here, the first run ends at 400 ms and the second at 800. The flag is still on at
  // 1299, where another load starts the half second again: on at 1798, off at 1799.
  Advance(TimeSpan::FromMilliseconds(400));
  coordinator->FinishRun();
  Advance(TimeSpan::FromMilliseconds(400));
  EXPECT_TRUE(launcher.IsRefreshing.Get());
  EXPECT_EQ(coordinator->Runs(), 2);
  coordinator->FinishRun();
  Advance(TimeSpan::FromMilliseconds(499));
  EXPECT_TRUE(launcher.IsRefreshing.Get());
  // A load within the quiet period keeps it on.
  Reload(*source);
  Advance(TimeSpan::FromMilliseconds(499));
  EXPECT_TRUE(launcher.IsRefreshing.Get());
  Advance(TimeSpan::FromMilliseconds(1));
  EXPECT_FALSE(launcher.IsRefreshing.Get());
  // The value at subscription, one rise and one fall: overlapping activities must not make the
  // flag flicker.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(PageLauncherViewModelTest, SyncFailuresAreLoggedOnly) {
  const auto source = InitializedSource();
  PageLauncherViewModel launcher(source);
  launcher.SyncCommand()->Execute().Launch();
  coordinator->FinishRun(std::make_exception_ptr(std::runtime_error("offline")));
  // The command can execute again once its failed run is over, so the log is read only after that.
  testing::RunMainLoopUntil([&] { return launcher.SyncCommand()->CanExecuteNow(); });
  bool logged = false;
  for (const auto& record : logs->Records()) {
    logged = logged || record.ErrorMessage == "offline";
  }
  EXPECT_TRUE(logged);
}

TEST_F(PageLauncherViewModelTest, OpenCommandsPushTheRecordPageOnlyWithTheirRightAndTheRootPage) {
  for (int32_t number = 1; number <= 3; ++number) Store(Entity(number));
  const auto source = InitializedSource();
  PageLauncherViewModel launcher(source);
  const auto record = launcher.Items().At(1);
  enum class Open { First, ByRight10, ByRight11 };
  struct Case {
    const char* Name;
    Open Command;
    // No value stands for a context without a rights object, which differs from an object that
    // lacks the right.
    std::optional<std::vector<std::string>> Rights;
    bool RootShown;
    bool WithRecord;
    // The tab the page must open on; no value means that no page may be pushed.
    std::optional<int32_t> Start;
  };
  const std::vector<std::string> both = {"EntityPeriods", "EntityCommands"};
  // The cases for another main page and for no record grant both rights, so a missing right cannot
  // be what stops the page.
  const Case cases[] = {
      {"first tab, no rights object", Open::First, std::nullopt, true, true, 0},
      {"right 10 missing", Open::ByRight10, std::vector<std::string>{"EntityCommands"}, true, true,
       std::nullopt},
      {"right 10", Open::ByRight10, both, true, true, 3},
      {"right 11 missing", Open::ByRight11, std::vector<std::string>{"EntityPeriods"}, true, true,
       std::nullopt},
      {"right 11", Open::ByRight11, both, true, true, 2},
      {"no rights object for right 10", Open::ByRight10, std::nullopt, true, true, std::nullopt},
      {"another main page", Open::First, both, false, true, std::nullopt},
      {"another main page, right 10", Open::ByRight10, both, false, true, std::nullopt},
      {"another main page, right 11", Open::ByRight11, both, false, true, std::nullopt},
      {"no record", Open::First, both, true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new fake for each case starts with no pushed pages. The launcher was built before these
    // registrations, so its commands must look the services up when they run.
    auto pages = std::make_shared<testing::FakeAppPages>();
    pages->RootShown = c.RootShown;
    auto& locator = platform::locator::Locator::Current();
    locator.RegisterConstant<IAppPages>(pages);
    locator.RegisterConstant<ICurrentContextService>(std::make_shared<testing::FakeCurrentContext>(
        c.Rights ? std::make_shared<const RightsSet>(RightsSet{.RightNames = c.Rights}) : nullptr));
    const auto& command = c.Command == Open::First       ? launcher.OpenRecordCommand()
                          : c.Command == Open::ByRight10 ? launcher.OpenRecordByRight10Command()
                                                         : launcher.OpenRecordByRight11Command();
    // The callback holds its own share of the flag, which therefore outlives this pass of the loop
    // if the callback comes late.
    auto done = std::make_shared<std::atomic<bool>>(false);
    command->Execute(c.WithRecord ? record : nullptr).Start().OnCompleted([done] { *done = true; });
    testing::RunMainLoopUntil([&] { return done->load(); });
    ASSERT_EQ(pages->TenTabPages.size(), c.Start ? 1u : 0u);
    if (!c.Start) continue;
    const auto& request = pages->TenTabPages.front();
    EXPECT_EQ(request.Start, *c.Start);
    EXPECT_EQ(request.Record, record);
    ASSERT_NE(request.Context, nullptr);
    EXPECT_EQ(pages->Detail().CurrentPage(), request.Page);
    // The page gets the list as it was, not the live one.
    EXPECT_EQ(Numbers(request.Records), (std::vector<int32_t>{1, 2, 3}));
    launcher.SearchText.Set("2");
    EXPECT_EQ(request.Records.size(), 3u);
    // The launcher is shared by all cases; a leftover search would hand the next page a filtered
    // list.
    launcher.SearchText.Set("");
  }
}

}  // namespace
}  // namespace velkaro::test
