/*
 * Holds every chart view model to the same rules for loading, caching, refreshing and reporting
 * errors, with two tests that pick particular classes. Most tests script the answers, make a
 * probe, let its commands settle and then compare the requests made, the points drawn and the
 * cache entry. Replies differ in size, so a count of 2, 3 or 4 points tells which reply ended up
 * where. Record numbers come from UniqueNumber, since an entry already cached under the same key
 * would answer a load without a request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/UnhandledError.h"
#include "platform/cache/CacheOperation.h"
#include "platform/plot/LegendSettings.h"
#include "resources/TextResourceSet3.h"
#include "tests/viewmodels/ChartMembers.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/ChartCache.h"
#include "viewmodels/ChartViewModel.h"
#include "viewmodels/EntityListViewModelB.h"
#include "viewmodels/EntityListViewModelC.h"
#include "viewmodels/RecentPeriodViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::MainLoop;

// B's text stands for all members: the tests below expect the same error line from each row of the
// table.
constexpr std::string_view RefreshErrorText = EntityListViewModelB::RefreshErrorText;

class ChartMembersTest : public ViewModelFixture {
 protected:
  // The member's server scripted with fresh answers.
  std::shared_ptr<ScriptedAnswers> Script(const ChartMember& member) {
    // A new object for each call, so answers left over from one member can't reach the next. The
    // registered handlers share ownership of it with the test.
    auto answers = std::make_shared<ScriptedAnswers>();
    member.Script(*api, answers);
    return answers;
  }

  // The tests release every held answer before they call this, as it waits for both commands. It
  // can't follow Drop, because the probe reaches the commands through the view model that Drop
  // lets go of.
  static void Settle(const ChartProbe& probe) {
    ViewModelFixture::Settle({probe.Load(), probe.Refresh()});
  }

  // Counts chart requests only, not those for markers. Each row has an operation of its own, so
  // within a test the count starts at zero for each member.
  size_t Calls(const ChartMember& member) const { return CallsOf(member.Operation).size(); }
};

// Their owners set the legend of the column and trend charts outside the plot, where it covers
// no column and no marker label.
TEST_F(ChartMembersTest, TheColumnAndTrendChartsGetTheirLegendBesideThePlot) {
  // The auto return type makes this return a copy, so the settings outlive the view models, which
  // are temporaries of the array's initialiser.
  const auto legendOf = [](const auto& model) { return model->Chart()->Model()->Legend(); };
  const platform::plot::LegendSettings legends[] = {
      legendOf(EntityListViewModelB::Create(nullptr)),
      legendOf(EntityListViewModelC::Create(nullptr)),
      legendOf(RecentPeriodViewModel::Create(nullptr))};
  for (const platform::plot::LegendSettings& legend : legends) {
    EXPECT_EQ(legend.Title, TextResourceSet3::ChartLegendTitle().value_or(""));
    EXPECT_EQ(legend.Placement, platform::plot::LegendPlacement::Outside);
    EXPECT_EQ(legend.Orientation, platform::plot::LegendOrientation::Horizontal);
  }
}

TEST_F(ChartMembersTest, WithoutARecordNothingIsAskedAndARefreshFailsBeforeAnyRequest) {
  for (const ChartMember& member : ChartMembers()) {
    // Skips A, which needs no record and would load for "kind-0".
    if (!member.NeedsRecord) continue;
    SCOPED_TRACE(member.Name);
    Script(member);
    // Counts the calls of all operations, so that a marker request would fail the test as well.
    const size_t callsBefore = api->Calls().size();
    logs->Clear();
    const auto probe = member.Make(std::nullopt);
    Settle(*probe);
    EXPECT_EQ(probe->CacheKey(), std::nullopt);
    EXPECT_EQ(probe->Data(), nullptr);

    probe->Refresh()->Execute({});
    Settle(*probe);
    EXPECT_EQ(api->Calls().size(), callsBefore);
    // For the recent period the failed refresh puts an empty result in Data; for the others Data
    // stays null.
    EXPECT_EQ(probe->Data() != nullptr, member.EmptiesOnFailure);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, RefreshErrorText);
    EXPECT_NE(errors[0].ErrorType.find("InvalidOperationError"), std::string::npos);
    EXPECT_EQ(HandledErrors(), 1);
  }
}

TEST_F(ChartMembersTest, ACacheHitAsksNothingWhileARefreshAlwaysAsksAndReplacesTheEntry) {
  for (const ChartMember& member : ChartMembers()) {
    SCOPED_TRACE(member.Name);
    const auto answers = Script(member);
    const int32_t number = UniqueNumber();
    answers->ReplyWith(2);
    const auto first = member.Make(number);
    Settle(*first);
    const size_t asked = Calls(member);
    EXPECT_GE(asked, 1u);
    // A starts two loads, but the second needs no request if it already finds the first one's
    // entry, so one or two requests both pass. For the other members the two bounds together
    // demand exactly one.
    EXPECT_LE(asked, static_cast<size_t>(member.LoadsAtStart));
    EXPECT_EQ(first->DrawnPoints(), 2u);

    // Another view model of the same record, with another record object: the entry serves.
    const auto second = member.Make(number);
    Settle(*second);
    EXPECT_EQ(Calls(member), asked);
    EXPECT_EQ(second->DrawnPoints(), 2u);
    EXPECT_EQ(second->CacheKey(), first->CacheKey());

    answers->ReplyWith(4);
    second->Refresh()->Execute({});
    Settle(*second);
    // A refresh adds one request whatever LoadsAtStart says, even though the entry is there.
    EXPECT_EQ(Calls(member), asked + 1);
    EXPECT_EQ(second->DrawnPoints(), 4u);
    // The refresh doesn't wait for its cache write, so the entry is polled until it holds 4
    // points. Without this the third view model could still find the old entry with 2.
    RunUntil([&] { return second->CachedPoints() == 4u; });

    const auto third = member.Make(number);
    Settle(*third);
    EXPECT_EQ(Calls(member), asked + 1);
    EXPECT_EQ(third->DrawnPoints(), 4u);
  }
}

TEST_F(ChartMembersTest, AFailedRefreshKeepsTheCacheEntryAndIsReportedOnce) {
  for (const ChartMember& member : ChartMembers()) {
    SCOPED_TRACE(member.Name);
    const auto answers = Script(member);
    const int32_t number = UniqueNumber();
    answers->ReplyWith(2);
    const auto probe = member.Make(number);
    Settle(*probe);
    // Kept only as an address to compare: a new result object counts as a change even if its
    // content is equal.
    const void* const data = probe->Data();
    ASSERT_NE(data, nullptr);
    const size_t asked = Calls(member);

    logs->Clear();
    answers->Fail();
    probe->Refresh()->Execute({});
    Settle(*probe);
    EXPECT_EQ(Calls(member), asked + 1);
    EXPECT_EQ(probe->Data() == data, !member.EmptiesOnFailure);
    EXPECT_EQ(probe->DrawnPoints(), 0u) << "the chart stays cleared, or shows the empty result";
    EXPECT_EQ(probe->CachedPoints(), 2u);
    const auto errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text, RefreshErrorText);
    EXPECT_EQ(HandledErrors(), 1);

    // The entry that outlived the failure serves this view model: no further request, and 2 points
    // drawn.
    const auto again = member.Make(number);
    Settle(*again);
    EXPECT_EQ(Calls(member), asked + 1);
    EXPECT_EQ(again->DrawnPoints(), 2u);
  }
}

// The running load's reply is for the record shown before it ended: it goes to the cache only.
TEST_F(ChartMembersTest, ARecordShownWhileALoadRunsIsLoadedWhenThatLoadEndsUnshown) {
  for (const ChartMember& member : ChartMembers()) {
    SCOPED_TRACE(member.Name);
    const auto answers = Script(member);
    const int32_t number = UniqueNumber();
    const int32_t other = UniqueNumber();
    // One held answer for each starting load, two for A and one for the others. They are queued
    // before Make, because construction is what asks for them.
    for (int n = 0; n < member.LoadsAtStart; ++n) answers->Hold();
    const auto probe = member.Make(number);
    RunUntil([&] { return answers->AllAsked(); });
    // Has to be read before ShowOther, after which CacheKey follows the new record.
    const std::string firstKey = probe->CacheKey().value_or("");
    probe->ShowOther(other);
    // Gives a load started too early the chance to show up in the call count.
    MainLoop::Instance().RunUntilIdle();
    EXPECT_LE(Calls(member), static_cast<size_t>(member.LoadsAtStart)) << "the load still runs";
    const auto shownKey = probe->CacheKey();

    // Set before the held answers are released, so it is ready when the follow-up load asks. The
    // held loads get 2 points and the follow-up gets 3.
    answers->ReplyWith(3);
    for (int n = 0; n < member.LoadsAtStart; ++n) answers->Release(2);
    Settle(*probe);
    const auto calls = CallsOf(member.Operation);
    // The starting loads plus one for the record shown last: three requests for A, two for the
    // others.
    ASSERT_EQ(calls.size(), static_cast<size_t>(member.LoadsAtStart) + 1);
    EXPECT_NE(calls.back().Arguments, calls.front().Arguments);
    EXPECT_EQ(probe->DrawnPoints(), 3u) << "the chart shows the record shown last";
    EXPECT_EQ(probe->DataPoints(), std::vector<size_t>{3}) << "nothing of the first record";
    EXPECT_EQ(probe->CacheKey(), shownKey);
    EXPECT_EQ(probe->CachedPointsAt(firstKey), 2u);
  }
}

// Tap the refresh, then the next record: the refresh ends after the next record's load.
TEST_F(ChartMembersTest, ARefreshOfTheRecordShownBeforeLeavesTheNextRecordsChart) {
  for (const ChartMember& member : ChartMembers()) {
    for (const bool fails : {false, true}) {
      SCOPED_TRACE(std::string(member.Name) + (fails ? ", failing" : ", replying"));
      const auto answers = Script(member);
      answers->ReplyWith(2);
      const auto probe = member.Make(UniqueNumber());
      Settle(*probe);
      const std::string refreshedKey = probe->CacheKey().value_or("");
      // Marks how many values Data has taken so far, so the check below looks only at those that
      // came later.
      const size_t shownBefore = probe->DataPoints().size();
      answers->Hold();
      probe->Refresh()->Execute({});
      RunUntil([&] { return answers->AllAsked(); });

      answers->ReplyWith(3);
      probe->ShowOther(UniqueNumber());
      // Waits for the load alone, because the refresh is still held and Settle waits for both
      // commands.
      RunUntil([&] { return probe->Load()->CanExecute({}) && probe->DrawnPoints() == 3u; });
      logs->Clear();
      if (fails) {
        answers->ReleaseFailing();
      } else {
        answers->Release(7);
      }
      Settle(*probe);
      EXPECT_EQ(probe->DrawnPoints(), 3u) << "the chart shows the record shown";
      EXPECT_EQ(
          std::vector<size_t>(probe->DataPoints().begin() + shownBefore, probe->DataPoints().end()),
          std::vector<size_t>{3});
      if (fails) {
        EXPECT_EQ(ErrorLines().size(), 1u) << "the failure is reported all the same";
        EXPECT_EQ(HandledErrors(), 1);
        EXPECT_EQ(probe->CachedPointsAt(refreshedKey), 2u);
      } else {
        EXPECT_TRUE(ErrorLines().empty());
        // The late reply still updates its own record's entry, from 2 points to 7, while the chart
        // keeps its 3. The write isn't awaited, hence the polling.
        RunUntil([&] { return probe->CachedPointsAt(refreshedKey) == 7u; });
      }
    }
  }
}

// The load's reply was asked for before the refresh's, so the entry keeps the refresh's.
TEST_F(ChartMembersTest, ARefreshDuringALoadOfTheRecordLeavesItsReplyInTheEntry) {
  for (const ChartMember& member : ChartMembers()) {
    SCOPED_TRACE(member.Name);
    const auto answers = Script(member);
    for (int n = 0; n < member.LoadsAtStart; ++n) answers->Hold();
    const auto probe = member.Make(UniqueNumber());
    RunUntil([&] { return answers->AllAsked(); });
    // The starting loads have already taken their held answers, so this reply goes to the refresh.
    answers->ReplyWith(4);
    probe->Refresh()->Execute({});
    RunUntil([&] { return probe->CachedPoints() == 4u; });

    // The older replies arrive last. If a load wrote its reply regardless, the entry would fall
    // from 4 points to 2.
    for (int n = 0; n < member.LoadsAtStart; ++n) answers->Release(2);
    Settle(*probe);
    EXPECT_EQ(probe->CachedPoints(), 4u);
  }
}

TEST_F(ChartMembersTest, AViewModelDroppedWhileItsReplyIsOutstandingLeavesTheEntryBehind) {
  for (const ChartMember& member : ChartMembers()) {
    SCOPED_TRACE(member.Name);
    const auto answers = Script(member);
    const int32_t number = UniqueNumber();
    for (int n = 0; n < member.LoadsAtStart; ++n) answers->Hold();
    const auto dropped = member.Make(number);
    RunUntil([&] { return answers->AllAsked(); });
    // The probe remembers the key as it lets go of the view model, which lets CachedPoints go on
    // reading the entry below.
    dropped->Drop();
    MainLoop::Instance().RunUntilIdle();
    logs->Clear();
    for (int n = 0; n < member.LoadsAtStart; ++n) answers->Release(5);

    // The reply reaches the cache all the same, where the next view model finds it.
    RunUntil([&] { return dropped->CachedPoints() == 5u; });
    // Taken after the replies came in, so any request by the next view model would show as a
    // difference.
    const size_t asked = Calls(member);
    const auto next = member.Make(number);
    Settle(*next);
    EXPECT_EQ(Calls(member), asked);
    EXPECT_EQ(next->DrawnPoints(), 5u);
    EXPECT_TRUE(ErrorLines().empty());
  }
}

TEST_F(ChartMembersTest, TheRefreshsUnawaitedCacheWriteReportsItsFailure) {
  const ChartMember member = ChartMembers()[1];
  // Guards the index above against a change in the table's order.
  ASSERT_STREQ(member.Name, "B");
  // The same size answers both the load and the refresh, so the chart draws 3 points after either.
  Script(member)->ReplyWith(3);
  std::mutex mutex;
  std::vector<std::string> reported;
  const auto watch = platform::async::UnhandledError().Subscribe(
      [&](const platform::async::UnhandledErrorArgs& args) {
        // The report may come from another thread while the test polls the list.
        std::lock_guard lock(mutex);
        reported.push_back(args.Sender);
      });
  const auto probe = member.Make(UniqueNumber());
  Settle(*probe);
  // Set only after the load has settled, so that the insert that fails is the refresh's and not
  // the load's.
  ChartCache::Store().FailNext(platform::cache::CacheOperation::Insert);
  probe->Refresh()->Execute({});
  Settle(*probe);
  RunUntil([&] {
    std::lock_guard lock(mutex);
    return !reported.empty();
  });
  EXPECT_EQ(reported, std::vector<std::string>{"chart cache write of " + *probe->CacheKey()});
  EXPECT_EQ(probe->DrawnPoints(), 3u) << "the refresh itself succeeded";
  // The failed write is reported through UnhandledError and leaves no line in the error log.
  EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace velkaro::test
