/*
 * Exercises StoreJoinViewModel, which reads the stored tables away from the main thread, joins
 * them into rows and puts them into Records on the main loop with one reset for each load. The
 * tests cover the join itself, the signals that trigger a reload, failures, overlapping loads and
 * the sorted list. To stop a load at a known point they block it inside the log sink, so the
 * logger name and the starts of the "Reading" and "Joined" lines are part of what they depend on.
 * Because results arrive on a later turn, a check follows only after the main loop has been run.
 */
#include "viewmodels/dashboard/StoreJoinViewModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/core/Color.h"
#include "platform/core/EventArgs.h"
#include "platform/locator/LogManager.h"
#include "platform/rx/CollectionChange.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "server/records/TextMappedRecord.h"
#include "tests/support/CaseName.h"
#include "tests/support/HoldingLogSink.h"
#include "tests/support/MainLoopPump.h"
#include "tests/viewmodels/dashboard/DashboardFixture.h"
#include "viewmodels/SavedSignal.h"

namespace velkaro::test {
namespace {

using platform::core::TimeSpan;

// The marker colour of a row that has nothing to show from a detail.
const platform::core::Color Grey = platform::core::Color::FromRgb(211, 211, 211);

class StoreJoinViewModelTest : public DashboardFixture {
 protected:
  // Counts the loads that reached Records: each ends in one reset.
  static platform::core::Connection CountResets(const StoreJoinViewModel& source, int& resets) {
    // The counter is captured by reference, so it must outlive the returned connection.
    return source.Records().CollectionChanged().Subscribe(
        [&resets](const platform::rx::CollectionChangedArgs& args) {
          if (args.Action == platform::rx::CollectionAction::Reset) ++resets;
        });
  }

  // Holds the first join from now on past its queries, where it logs its sizes; joins counts
  // every join that gets there.
  std::shared_ptr<testing::HoldingLogSink> HoldFirstJoin(
      const std::shared_ptr<std::atomic<int>>& joins) {
    auto sink = std::make_shared<testing::HoldingLogSink>(
        logs, [joins](const platform::locator::LogRecord& record) {
          // The increment stands last, so lines from elsewhere do not raise the count. The first
          // "Joined" line makes it 1 and is held; the second makes it 2 and passes.
          return record.LoggerName == "StoreJoinViewModel" && record.Text.starts_with("Joined") &&
                 ++*joins == 1;
        });
    platform::locator::LogManager::Instance()->SetSink(sink);
    return sink;
  }

  // The parent is just a key and needs no stored row, which allows dangling and circular links.
  static void StoreEvent(std::string key, std::optional<std::string> parent) {
    EventRecord event;
    event.Ref1 = std::move(key);
    event.Ref2 = std::move(parent);
    Database().InsertOrReplace(event);
  }

  // A plain insert: the same number can be stored twice, which the join test uses to check which
  // detail wins.
  static void StoreDetail(int32_t number, int32_t kind, DetailKind state) {
    DetailRecord detail;
    detail.Number1 = number;
    detail.KindA = kind;
    detail.KindB = state;
    detail.OptionalValue1 = number;
    Database().Insert(detail);
  }
};

TEST_F(StoreJoinViewModelTest, JoinsTheStoredTablesRowByRow) {
  // The part of the detail that supplies the texts and the colour of the row; None stands for the
  // dash in grey.
  enum class From { None, Kind, State };
  struct Case {
    const char* Name;
    int32_t Number;
    std::optional<int64_t> SubjectId;
    std::optional<std::string> EventKey;
    bool Kept;
    // An empty text belongs to a record without a subject, no value to a subject without a label.
    std::optional<std::string> Label;
    From Detail;
    std::optional<std::string> ParentKey;
  };
  // Subjects: 1 included and named, 2 excluded, 3 without filter row, 4 included without label.
  StoreSubject(1, "first");
  StoreSubject(2, "second", false);
  StoreSubject(4, "fourth");
  Database().DeleteByKey<TextMappedRecord>(int64_t{4});
  // Subject 3 does have a label, so its record can be dropped only for the missing filter row.
  Database().InsertOrReplace(TextMappedRecord{.Number64 = 3, .Key = "third"});
  // Events: K1 under K0; S its own parent; A and B each other's.
  StoreEvent("K0", std::nullopt);
  StoreEvent("K1", "K0");
  StoreEvent("S", "S");
  StoreEvent("A", "B");
  StoreEvent("B", "A");
  StoreEvent("N", "nowhere");
  const Case cases[] = {
      {"included subject, kind 2 state 3", 10, 1, "K1", true, "first", From::Kind, "K0"},
      {"excluded subject", 20, 2, "K1", false, {}, From::None, {}},
      {"subject without filter", 30, 3, std::nullopt, false, {}, From::None, {}},
      {"no subject, kind 2 state 4", 40, std::nullopt, "S", true, "", From::State, {}},
      {"subject without label, kind 0 state 1", 50, 4, "A", true, std::nullopt, From::None, "B"},
      {"loop closing event", 60, std::nullopt, "B", true, "", From::None, {}},
      {"unknown key", 70, std::nullopt, "unknown", true, "", From::None, {}},
      {"parent key unknown", 80, std::nullopt, "N", true, "", From::None, {}},
      {"no key", 90, std::nullopt, std::nullopt, true, "", From::None, {}},
  };
  // Stored out of number order; the join sorts by number.
  for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
    MainEntityRecord entity = Entity(it->Number, it->SubjectId);
    entity.Ref4 = it->EventKey;
    Store(entity);
  }
  // Records 10 and 40 share kind 2 and differ in state: Normal shows the texts of the kind, Raised
  // those of the state. Record 50 has a detail too, but with kind 0 and state 1 it shows neither.
  StoreDetail(10, 2, DetailKind::Normal);
  StoreDetail(10, 0, DetailKind::Critical);  // a second detail of 10: the first one wins
  StoreDetail(40, 2, DetailKind::Raised);
  StoreDetail(50, 0, static_cast<DetailKind>(1));

  // The join is called directly on the database here, without a source, a load or the main loop.
  auto rows = StoreJoinViewModel::JoinStoreRecords(Database());
  std::map<int32_t, std::shared_ptr<const MainEntityRecord>> byNumber;
  // Kept beside the map because the map sorts by number itself and would hide a wrong order.
  std::vector<int32_t> order;
  for (const auto& row : rows) {
    byNumber[row->Number1] = row;
    order.push_back(row->Number1);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{10, 40, 50, 60, 70, 80, 90}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto found = byNumber.find(c.Number);
    // Checks dropped records as well: they must be absent from the result.
    ASSERT_EQ(found != byNumber.end(), c.Kept);
    if (!c.Kept) continue;
    const MainEntityRecord& row = *found->second;
    EXPECT_EQ(row.Ref7, c.Label);
    // Null where no detail was stored. Only the Kind and State branches dereference it, and their
    // cases have one.
    const DetailRecord* detail = row.Ref8.get();
    switch (c.Detail) {
      case From::Kind:
        EXPECT_EQ(row.Text1, detail->RangeMarker());
        EXPECT_EQ(row.Text2, detail->RangeText());
        EXPECT_EQ(row.MarkerColor, detail->KindAColor());
        break;
      case From::State:
        EXPECT_EQ(row.Text1, detail->KindBLabel());
        EXPECT_EQ(row.Text2, detail->KindBName());
        EXPECT_EQ(row.MarkerColor, detail->KindBColor());
        break;
      case From::None:
        EXPECT_EQ(row.Text1, "-");
        EXPECT_EQ(row.Text2, "");
        EXPECT_EQ(row.MarkerColor, Grey);
        break;
    }
    // A key without a stored event leaves the row without one. "N" does have its event, and there
    // only the parent is missing.
    const bool hasEvent = c.EventKey && c.EventKey != "unknown";
    ASSERT_EQ(row.Ref6 != nullptr, hasEvent);
    if (!hasEvent) continue;
    EXPECT_EQ(row.Ref6->Ref1, c.EventKey);
    EXPECT_EQ(row.Ref6->Related ? row.Ref6->Related->Ref1 : std::nullopt, c.ParentKey);
  }
  EXPECT_EQ(byNumber[10]->Ref8->KindB, DetailKind::Normal);
  // A's parent B was linked first; B's link back to A would close the loop.
  EXPECT_EQ(byNumber[50]->Ref6->Related, byNumber[60]->Ref6);
  EXPECT_EQ(byNumber[60]->Ref6->Related, nullptr);
  // Counts the refused links by their log line, so the wording "leads back" matters to this test.
  int loopLines = 0;
  for (const auto& record : logs->Records()) {
    if (record.Text.find("leads back") != std::string::npos) ++loopLines;
  }
  EXPECT_EQ(loopLines, 2);  // S and B

  // Nothing owns itself: once the rows go, the events go.
  const std::weak_ptr<const EventRecord> event = byNumber[50]->Ref6;
  // The map and the vector share the rows, so both must be emptied before the event can expire.
  // Two events that owned each other would outlive this.
  byNumber.clear();
  rows.clear();
  EXPECT_TRUE(event.expired());
}

TEST_F(StoreJoinViewModelTest, ChangeSignalsReloadOnceAfterTheQuietPeriodAndOnlyOnceInitialized) {
  Store(Entity(1));
  auto source = StoreJoinViewModel::Create(background);
  int resets = 0;
  const auto counting = CountResets(*source, resets);
  // Alternates between the two sync signals, 29 ms apart. Each comes before the quiet period after
  // the previous one is over, so all ten must count as a single burst across both sources.
  const auto signalTen = [&] {
    for (int i = 0; i < 10; ++i) {
      if (i % 2 == 0) {
        background->BackgroundSyncFinished().Raise(platform::core::EventArgs::Empty);
      } else {
        coordinator->SyncCompleted().OnNext(platform::rx::Unit{});
      }
      Advance(TimeSpan::FromMilliseconds(29), source.get());
    }
  };
  signalTen();
  // A full second is well past the quiet period, so a reload that was merely delayed would show up
  // here.
  Advance(TimeSpan::FromSeconds(1), source.get());
  EXPECT_EQ(resets, 0);

  int initialized = 0;
  const auto counted =
      source->Initialized().Subscribe([&](const platform::core::EventArgs&) { ++initialized; });
  source->InitializeCommand()->Execute().Launch();
  // Initialized is raised once the first load has filled the list, so the reset is already
  // counted.
  testing::RunMainLoopUntil([&] { return initialized == 1; });
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(source->Records().Count(), 1u);

  Store(Entity(2));
  signalTen();
  // Only 29 ms have passed since the tenth signal, so the reload is still waiting.
  EXPECT_EQ(resets, 1);
  Advance(TimeSpan::FromMilliseconds(300), source.get());
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(source->Records().Count(), 2u);
  // Nothing else may be pending: the burst is used up by its one reload.
  Advance(TimeSpan::FromSeconds(1), source.get());
  EXPECT_EQ(resets, 2);

  // Initialising again does nothing.
  source->InitializeCommand()->Execute().Launch();
  Advance(TimeSpan::Zero(), source.get());
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(resets, 2);
}

// The signals that meet the first load.
struct FirstLoadSignals {
  std::string_view Name;
  bool Saved;
  // Stands for both sync signals together, followed by the end of their quiet period.
  bool Synced;
};

// Repeats one scenario for each set of signals and takes the holding sink from the base fixture.
class StoreJoinFirstLoadTest : public StoreJoinViewModelTest,
                               public ::testing::WithParamInterface<FirstLoadSignals> {};

TEST_P(StoreJoinFirstLoadTest, SignalsDuringTheFirstLoadReloadOnceAfterInitialized) {
  Store(Entity(1));
  auto source = StoreJoinViewModel::Create(background);
  std::atomic<int> resets = 0;
  // CountResets takes a plain int, so the atomic counter needs a subscription of its own.
  const auto counting = source->Records().CollectionChanged().Subscribe(
      [&resets](const platform::rx::CollectionChangedArgs& args) {
        if (args.Action == platform::rx::CollectionAction::Reset) ++resets;
      });
  std::atomic<int> initialized = 0;
  std::atomic<int> resetsWhenInitialized = 0;
  const auto counted = source->Initialized().Subscribe([&](const platform::core::EventArgs&) {
    // Noted before initialized is raised, so that whoever sees initialized at 1 finds the matching
    // number of resets.
    resetsWhenInitialized = resets.load();
    ++initialized;
  });
  const auto joins = std::make_shared<std::atomic<int>>(0);
  // Must be in place before the command runs, or the first join could pass unheld.
  const auto sink = HoldFirstJoin(joins);
  source->InitializeCommand()->Execute().Launch();
  // The load is now past its queries, so record 2, stored below, cannot be in its result. Only a
  // second load can bring it in.
  ASSERT_TRUE(sink->WaitUntilHeld());
  // A synchronisation or a save stores a record while the first load reads.
  Store(Entity(2));
  if (GetParam().Saved) SavedSignal().OnNext(true);
  if (GetParam().Synced) {
    background->BackgroundSyncFinished().Raise(platform::core::EventArgs::Empty);
    coordinator->SyncCompleted().OnNext(platform::rx::Unit{});
    // The quiet period ends while the load is still held, so the reload falls due and has to wait
    // for it.
    timer->AdvanceBy(StoreJoinViewModel::ChangeQuietPeriod);
  }
  platform::async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(*joins, 1) << "a second join beside the first";

  sink->Release();
  testing::RunMainLoopUntil([&] { return initialized == 1; });
  // The reload follows Initialized, so it needs further turns of the main loop before its rows are
  // in the list.
  Advance(TimeSpan::Zero(), source.get());
  EXPECT_EQ(resetsWhenInitialized, 1) << "the reload came before Initialized";
  // The first load and one reload, also when a save and a sync both came in.
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(source->Records().Count(), 2u);
  Advance(TimeSpan::FromSeconds(1), source.get());
  // After another second there is still no third join, so the waiting signals were merged and none
  // is left over.
  EXPECT_EQ(*joins, 2);
}

constexpr FirstLoadSignals FirstLoadCases[] = {
    {"sync", false, true},
    {"save", true, false},
    {"save and sync", true, true},
};

INSTANTIATE_TEST_SUITE_P(Signals, StoreJoinFirstLoadTest, ::testing::ValuesIn(FirstLoadCases),
                         [](const ::testing::TestParamInfo<FirstLoadSignals>& info) {
                           // GoogleTest does not allow spaces in the name of a parameterised test,
                           // and "save and sync" has them.
                           return testing::CaseName(std::string(info.param.Name));
                         });

TEST_F(StoreJoinViewModelTest, TheSavedChoicesReloadInEitherState) {
  auto source = StoreJoinViewModel::Create(background);
  int resets = 0;
  const auto counting = CountResets(*source, resets);
  // This source was never initialised. A saved choice reloads it all the same, and at once, while
  // the sync signals need an initialised source and a quiet period.
  SavedSignal().OnNext(true);
  Advance(TimeSpan::Zero(), source.get());
  EXPECT_EQ(resets, 1);
  auto initialized = InitializedSource();
  int initializedResets = 0;
  const auto countingInitialized = CountResets(*initialized, initializedResets);
  // The signal is shared by all sources, so it reaches both. The first one gets its second reset
  // and the initialised one its first; false works just as true did.
  SavedSignal().OnNext(false);
  Advance(TimeSpan::Zero(), source.get());
  Advance(TimeSpan::Zero(), initialized.get());
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(initializedResets, 1);
}

TEST_F(StoreJoinViewModelTest,
       InitializedComesOnceForEmptyTablesAndMayInitializeAgainFromItsHandler) {
  auto source = StoreJoinViewModel::Create(background);
  int initialized = 0;
  const auto counted = source->Initialized().Subscribe([&](const platform::core::EventArgs&) {
    ++initialized;
    // The source must already count as initialised when it raises the event; otherwise this call
    // would start another load and raise the event again.
    source->InitializeCommand()->Execute().Launch();
  });
  source->InitializeCommand()->Execute().Launch();
  testing::RunMainLoopUntil([&] { return initialized == 1; });
  // Gives a second event the chance to arrive before the count is checked.
  Advance(TimeSpan::Zero(), source.get());
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(source->Records().IsEmpty());
}

TEST_F(StoreJoinViewModelTest, AFailingQueryFailsTheLoadLeavesRecordsEmptyAndCanBeRetried) {
  Store(Entity(1));
  auto source = InitializedSource();
  ASSERT_EQ(source->Records().Count(), 1u);
  auto failing = StoreJoinViewModel::Create(background);
  int initialized = 0;
  const auto counted =
      failing->Initialized().Subscribe([&](const platform::core::EventArgs&) { ++initialized; });
  int failures = 0;
  const auto errors = failing->InitializeCommand()->Errors().Subscribe(
      [&](const std::exception_ptr&) { ++failures; });

  // The join queries this table, so loads now fail. The loaded source must end up empty instead of
  // keeping its old row, and the other one must report the failure through its command without
  // raising Initialized.
  Database().DropTable<DetailRecord>();
  Reload(*source);
  EXPECT_TRUE(source->Records().IsEmpty());
  failing->InitializeCommand()->Execute().Launch();
  testing::RunMainLoopUntil([&] { return failures == 1; });
  EXPECT_EQ(initialized, 0);
  // A change signal does not reload an uninitialised source.
  SavedSignal().OnNext(true);
  // With the table back, the same command on the same source has to succeed, so the failure may
  // not leave it blocked.
  Database().CreateTable<DetailRecord>();
  failing->InitializeCommand()->Execute().Launch();
  // The records reach the list on the main thread, which may come after the signal.
  testing::RunMainLoopUntil([&] { return initialized == 1 && failing->Records().Count() == 1; });
}

TEST_F(StoreJoinViewModelTest, DisposeEndsTheReloadTriggersAndKeepsTheErrorLogging) {
  Store(Entity(1));
  auto source = InitializedSource();
  int resets = 0;
  const auto counting = CountResets(*source, resets);
  // Counts errors that nobody handled; the failing load further down must not end up here.
  std::atomic<int> unhandled = 0;
  const auto reporting = platform::async::UnhandledError().Subscribe(
      [&](const platform::async::UnhandledErrorArgs&) { ++unhandled; });
  source->Dispose();

  SavedSignal().OnNext(true);
  background->BackgroundSyncFinished().Raise(platform::core::EventArgs::Empty);
  // Far longer than the quiet period, so a trigger that was still connected would have reloaded by
  // now.
  Advance(TimeSpan::FromSeconds(1), source.get());
  EXPECT_EQ(resets, 0);

  Database().DropTable<DetailRecord>();
  // The command still runs after Dispose, which ends only the triggers, and its failure must still
  // reach the log.
  source->LoadCommand()->Execute().Launch();
  const auto logged = [&] {
    for (const auto& record : logs->Records()) {
      if (record.HasError() && record.LoggerName == "StoreJoinViewModel") return true;
    }
    return false;
  };
  // Stops at either outcome, so an error that goes the wrong way fails the checks below instead of
  // using up the wait.
  testing::RunMainLoopUntil([&] { return logged() || unhandled > 0; });
  // Restored before the checks, so the database is complete again whatever they find.
  Database().CreateTable<DetailRecord>();
  EXPECT_TRUE(logged());
  EXPECT_EQ(unhandled.load(), 0);
}

TEST_F(StoreJoinViewModelTest, ALoadWhileOneRunsDoesNothing) {
  for (int number = 1; number <= 3; ++number) Store(Entity(number));
  auto source = StoreJoinViewModel::Create(background);
  int resets = 0;
  const auto counting = CountResets(*source, resets);
  // Holding the database keeps the first load's read waiting, so the second surely meets it.
  Database().RunInTransaction([&] {
    source->LoadCommand()->Execute().Launch();
    Reload(*source);
  });
  Advance(TimeSpan::Zero(), source.get());
  // The second request was dropped, not queued. A saved signal during a load is treated
  // differently and brings one more load, as the next test shows.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(source->Records().Count(), 3u);
}

TEST_F(StoreJoinViewModelTest, ASavedSignalDuringALoadReloadsOnceOnTheMainThreadAfterIt) {
  Store(Entity(1));
  auto source = InitializedSource();
  int resets = 0;
  const auto counting = CountResets(*source, resets);
  const auto joins = std::make_shared<std::atomic<int>>(0);
  const auto sink = HoldFirstJoin(joins);
  source->LoadCommand()->Execute().Launch();
  ASSERT_TRUE(sink->WaitUntilHeld());
  Store(Entity(2));
  SavedSignal().OnNext(true);
  // Gives a reload the chance to start too early; the held join must remain the only one.
  platform::async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(*joins, 1) << "a second join beside the first";

  sink->Release();
  testing::RunMainLoopUntil([&] { return *joins == 2; });
  // The second join is counted when it logs its sizes, which is before its rows reach the list, so
  // the loop has to run once more.
  Advance(TimeSpan::Zero(), source.get());
  // One reset from the held load and one from the reload that the signal asked for.
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(source->Records().Count(), 2u);
}

TEST_F(StoreJoinViewModelTest, ALoadReportsOnALaterTurnThanItsExecutionAlsoWhenItsReadEndsFirst) {
  Store(Entity(1));
  auto source = StoreJoinViewModel::Create(background);
  int resets = 0;
  const auto counting = CountResets(*source, resets);
  // The execution is held on the main thread, its read started, until that read has ended.
  const auto sink = std::make_shared<testing::HoldingLogSink>(
      logs, [](const platform::locator::LogRecord& record) {
        return record.LoggerName == "StoreJoinViewModel" && record.Text.starts_with("Reading");
      });
  platform::locator::LogManager::Instance()->SetSink(sink);
  // The main thread is stuck inside Execute at the log line, so another thread has to free it.
  // That thread waits until the pool is idle, which means the read has ended, and then releases
  // the sink. It releases even if nothing was held or the ten seconds run out, so the main thread
  // cannot stay blocked.
  std::thread releaser([&sink] {
    if (sink->WaitUntilHeld())
      platform::async::ThreadPool::WaitUntilAllIdle(TimeSpan::FromSeconds(10));
    sink->Release();
  });
  source->LoadCommand()->Execute().Launch();
  // The thread uses the local sink by reference, so it must end before the test does.
  releaser.join();
  // The read has long ended, but its result waits on the main loop, which has not run since.
  EXPECT_EQ(resets, 0) << "the records were replaced inside the execution";
  Advance(TimeSpan::Zero(), source.get());
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(source->Records().Count(), 1u);
}

TEST_F(StoreJoinViewModelTest, AReloadLetsThePreviousRowsGoOnceTheListsHaveThem) {
  Store(Entity(1));
  auto source = InitializedSource();
  // Held weakly, so that the test does not itself keep the old row alive.
  const std::weak_ptr<const MainEntityRecord> previous = source->Records().At(0);
  Reload(*source);
  ASSERT_EQ(source->Records().Count(), 1u);
  // Whether the old row is already gone or still there, the list must hold a new object. The
  // locked pointer lives only to the end of this statement.
  EXPECT_NE(source->Records().At(0), previous.lock());
  // Work still running on the pool may hold the old rows a little longer, so their end is checked
  // only once it is idle.
  ASSERT_TRUE(platform::async::ThreadPool::WaitUntilAllIdle(TimeSpan::FromSeconds(10)));
  EXPECT_TRUE(previous.expired());
}

TEST_F(StoreJoinViewModelTest, OrderedRecordsFollowTheSortModeAndBreakTiesByNumber) {
  const std::pair<int32_t, const char*> subjects[] = {{1, "b"}, {2, "a"}};
  for (const auto& [id, label] : subjects) StoreSubject(id, label);
  for (int32_t number = 1; number <= 4; ++number) {
    // Odd records get subject 2 with label "a", even ones subject 1 with label "b".
    MainEntityRecord entity = Entity(number, number % 2 + 1);
    // Order numbers run against the record numbers, 9, 8, 7 and 6, so mode 0 gives 4, 3, 2, 1. In
    // mode 1 label "a" comes first with 3 (7) and 1 (9), then "b" with 4 (6) and 2 (8).
    entity.OptionalNumber1 = 10 - number;
    Store(entity);
  }
  auto source = InitializedSource();
  const auto orderOf = [&] {
    std::vector<int32_t> numbers;
    for (const auto& row : source->OrderedRecords().Items()) numbers.push_back(row->Number1);
    return numbers;
  };
  EXPECT_EQ(orderOf(), (std::vector<int32_t>{4, 3, 2, 1}));
  // Counts every change of the sorted list, whatever its action.
  int resets = 0;
  const auto counting = source->OrderedRecords().CollectionChanged().Subscribe(
      [&](const platform::rx::CollectionChangedArgs&) { ++resets; });
  // Mode 0 is already in force, so setting it again must not rebuild the list.
  source->SortMode.Set(0);
  EXPECT_EQ(resets, 0);
  source->SortMode.Set(1);  // by label, then by order number
  EXPECT_EQ(orderOf(), (std::vector<int32_t>{3, 1, 4, 2}));
  EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace velkaro::test
