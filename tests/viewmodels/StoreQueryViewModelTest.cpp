/*
 * Tests which stored events the list shows with and without a search text, how children follow
 * their parent, and when and on which thread the list is read again. A test stores event rows,
 * creates the model, lets it settle and then compares the keys and the title. The base fixture
 * supplies the database, the sync coordinator and the captured log. Table reads are counted
 * indirectly, by storing an event that is its own parent and counting the warnings this causes.
 */
#include "viewmodels/StoreQueryViewModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/LogManager.h"
#include "resources/TextResourceSet3.h"
#include "server/records/DetailRecord.h"
#include "server/records/MainEntityRecord.h"
#include "tests/support/HoldingLogSink.h"
#include "tests/support/MainLoopPump.h"
#include "tests/viewmodels/LocalListFixture.h"
#include "util/SharedHelpers.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::TimeSpan;

class StoreQueryViewModelTest : public LocalListFixture {
 protected:
  StoreQueryViewModelTest() {
    // Ages are fixed when a row is stored and judged later by the model. The cases that are
    // exactly a day old hold only if the clock does not move on in between.
    platform::async::VirtualClock::Install();
    // A fixed offset keeps the results independent of the machine's own time zone.
    platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan::FromHours(2)));
  }

  // An event stored that long ago, in the store's UTC ticks; no age gives no time.
  static void StoreEvent(std::string key, EventKind kind, std::optional<TimeSpan> age,
                         std::optional<std::string> parent = std::nullopt) {
    EventRecord event;
    event.Ref1 = std::move(key);
    event.Kind = kind;
    event.Ref2 = std::move(parent);
    if (age) event.Date1 = DateTime(DateTime::UtcNow().Ticks() - age->Ticks());
    Database().InsertOrReplace(event);
  }
  static std::vector<std::string> Keys(const StoreQueryViewModel& model) {
    std::vector<std::string> keys;
    // Ref1 is dereferenced without a check, which holds because StoreEvent gives every row a key.
    for (const auto& event : model.FilteredEvents.Get()->Items()) keys.push_back(*event->Ref1);
    return keys;
  }
  // Draining the loop first lets a reload that is only posted begin. Waiting for the command alone
  // could return before that reload had started, and the test would compare the old list.
  static void Settle(const StoreQueryViewModel& model) {
    platform::async::MainLoop::Instance().RunUntilIdle();
    testing::RunMainLoopUntil([&] { return model.LoadCommand()->CanExecuteNow(); });
  }
  static std::string TitleOf(std::size_t count) {
    return TextResourceSet3::EventListCaption().value_or("") + " (" + std::to_string(count) + ")";
  }
};

TEST_F(StoreQueryViewModelTest, ShowsTheAttentionListUntilATextSearchesEveryEvent) {
  const TimeSpan day = TimeSpan::FromHours(24);
  StoreEvent("ab1", EventKind::EntityEvent, TimeSpan::FromHours(10));
  StoreEvent("ab2", EventKind::EntityEvent, day);
  // A single tick past the limit is enough to be listed, where ab2 is still held back. The event
  // without a time, cd4, is listed as well but sorts after the dated ab3, and the health events
  // ab5 and ab6 are listed at one hour and at 500 hours alike.
  StoreEvent("ab3", EventKind::EntityEvent, day + TimeSpan::FromTicks(1));
  StoreEvent("cd4", EventKind::EntityEvent, std::nullopt);
  StoreEvent("ab5", EventKind::HealthEvent, TimeSpan::FromHours(1));
  StoreEvent("ab6", EventKind::HealthEvent, TimeSpan::FromHours(500));
  const auto model = StoreQueryViewModel::Create();
  Settle(*model);
  // Recent entity events, also one exactly a day old, wait; by kind, then newest first.
  EXPECT_EQ(Keys(*model), (std::vector<std::string>{"ab3", "cd4", "ab5", "ab6"}));
  EXPECT_EQ(model->Title.Get(), TitleOf(4));

  struct Case {
    std::optional<std::string> Text;
    std::vector<std::string> Keys;
  };
  // The search ignores case and matches inside the key, so "b" finds the five ab events but not
  // cd4. It also finds ab1 and ab2, which the attention list holds back. Blank or missing text
  // brings that list of four back, here after "zz" has emptied it.
  const Case cases[] = {
      {"A", {"ab1", "ab2", "ab3", "ab5", "ab6"}}, {"AB3", {"ab3"}},
      {"b", {"ab1", "ab2", "ab3", "ab5", "ab6"}}, {"zz", {}},
      {"  ", {"ab3", "cd4", "ab5", "ab6"}},       {std::nullopt, {"ab3", "cd4", "ab5", "ab6"}},
  };
  for (const Case& c : cases) {
    model->SearchText.Set(c.Text);
    Settle(*model);
    EXPECT_EQ(Keys(*model), c.Keys) << c.Text.value_or("(none)");
    EXPECT_EQ(model->Title.Get(), TitleOf(c.Keys.size()));
  }
}

TEST_F(StoreQueryViewModelTest, ASyncReloadWithAnUnchangedTextShowsNewDataOnTheMainThread) {
  StoreEvent("ab1", EventKind::HealthEvent, TimeSpan::FromHours(2));
  const auto model = StoreQueryViewModel::Create();
  model->SearchText.Set("ab");
  Settle(*model);
  ASSERT_EQ(Keys(*model), (std::vector<std::string>{"ab1"}));
  // Atomic because the handler may run on the thread that raises the sync.
  std::atomic<bool> offMain{false};
  const auto watching = model->PropertyChanged().Subscribe([&](const auto&) {
    if (!platform::async::MainLoop::IsMainThread()) offMain = true;
  });

  StoreEvent("ab2", EventKind::HealthEvent, TimeSpan::FromHours(1));
  model->SearchText.Set("ab");
  Settle(*model);
  // The sync is reported from a thread other than the main one. Joining it before Settle makes
  // sure that the signal has been given when the loop is drained.
  std::thread pool([&] { coordinator->SyncCompleted().OnNext(platform::rx::Unit{}); });
  pool.join();
  Settle(*model);
  // ab2 is one hour old and ab1 two, so the new event comes first although it was stored last.
  EXPECT_EQ(Keys(*model), (std::vector<std::string>{"ab2", "ab1"}));
  EXPECT_FALSE(offMain);
}

TEST_F(StoreQueryViewModelTest, BuiltOnAPoolThreadItFiltersOnceWhileTheMainLoopRuns) {
  // An event that is its own parent: every read of the tables warns once.
  StoreEvent("S", EventKind::HealthEvent, TimeSpan::FromHours(2), "S");
  // Each matching warning stands for one read of the tables, and the comparison adds 0 or 1 to the
  // count.
  const auto reads = [&] {
    int count = 0;
    for (const auto& record : logs->Records()) {
      count += record.LoggerName == "StoreQueryViewModel" &&
               record.Level == platform::locator::LogLevel::Warn;
    }
    return count;
  };
  // Construction on a pool thread overlaps with a running main loop, and the timing differs from
  // run to run. Repeating it gives a surplus or missing filter run many chances to show.
  for (int i = 0; i < 200; ++i) {
    // The count below is per construction, so the warnings of the previous round have to go.
    logs->Clear();
    const auto model = platform::async::MainLoop::Instance().RunUntil(
        platform::async::RunOnThreadPool([] { return StoreQueryViewModel::Create(); }));
    Settle(*model);
    // The constructor's read and the one filter run's.
    ASSERT_EQ(reads(), 2) << "construction " << i;
    EXPECT_EQ(Keys(*model), (std::vector<std::string>{"S"}));
  }
}

TEST_F(StoreQueryViewModelTest, ASyncDuringAPoolThreadsFirstRunReloadsOnceOnTheMainThreadAfterIt) {
  // An event that is its own parent: every read of the tables warns once. The second read on a
  // pool thread, the construction's first filter run, is held past its queries.
  StoreEvent("S", EventKind::HealthEvent, TimeSpan::FromHours(2), "S");
  // The sink's filter holds its own share of the counter, so the counter lives as long as the
  // filter may be called.
  const auto mainReads = std::make_shared<std::atomic<int>>(0);
  const auto sink = std::make_shared<testing::HoldingLogSink>(
      logs, [mainReads, poolReads = 0](const platform::locator::LogRecord& record) mutable {
        if (record.LoggerName != "StoreQueryViewModel" ||
            record.Level != platform::locator::LogLevel::Warn) {
          return false;
        }
        if (platform::async::MainLoop::IsMainThread()) {
          ++*mainReads;
          return false;
        }
        // Only warnings off the main thread get here. The first is the constructor's read and
        // passes; the second answers true and holds its thread until Release().
        return ++poolReads == 2;
      });
  platform::locator::LogManager::Instance()->SetSink(sink);
  auto building = platform::async::RunOnThreadPool([] { return StoreQueryViewModel::Create(); });
  // From here the first filter run has done its queries but cannot finish, so the event T stored
  // next is not in its result.
  ASSERT_TRUE(sink->WaitUntilHeld());
  StoreEvent("T", EventKind::HealthEvent, TimeSpan::FromHours(1));
  coordinator->SyncCompleted().OnNext(platform::rx::Unit{});
  // Gives a reload that does not wait for the first run the chance to show itself before the count
  // is checked.
  platform::async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(*mainReads, 0) << "a read on the main thread beside the first run";

  // The held run has to be let go before the loop waits for the model, because that run cannot
  // finish while the sink holds it.
  sink->Release();
  const auto model = platform::async::MainLoop::Instance().RunUntil(std::move(building));
  Settle(*model);
  // The sync that came during the run leads to exactly one later read, on the main thread, and
  // that read brings in T.
  EXPECT_EQ(*mainReads, 1);
  EXPECT_EQ(Keys(*model), (std::vector<std::string>{"T", "S"}));
  EXPECT_EQ(model->Title.Get(), TitleOf(2));
}

// The one-day limit does not apply under a parent: c3 is listed at five minutes and c2 at 300
// hours. The health event c4 is left out although it names p, and o is left out because it names
// another parent.
TEST_F(StoreQueryViewModelTest, AParentShowsItsOpenChildrenNewestFirstOfAnyAge) {
  StoreEvent("p", EventKind::HealthEvent, TimeSpan::FromHours(1));
  StoreEvent("c1", EventKind::EntityEvent, TimeSpan::FromHours(1), "p");
  StoreEvent("c2", EventKind::EntityEvent, TimeSpan::FromHours(300), "p");
  StoreEvent("c3", EventKind::EntityEvent, TimeSpan::FromMinutes(5), "p");
  StoreEvent("c4", EventKind::HealthEvent, TimeSpan::FromMinutes(1), "p");
  StoreEvent("o", EventKind::EntityEvent, TimeSpan::FromMinutes(1), "other");
  const auto top = StoreQueryViewModel::Create();
  Settle(*top);
  const auto set = top->AllEvents();
  const StoreQueryViewModel::EventPtr parent = set->Events.back();  // by key: p last
  ASSERT_EQ(parent->Ref1, "p");
  const auto children = StoreQueryViewModel::Create(parent, set);
  Settle(*children);
  EXPECT_EQ(Keys(*children), (std::vector<std::string>{"c3", "c1", "c2"}));
  children->SearchText.Set("c");
  Settle(*children);
  children->SearchText.Set("C1");
  Settle(*children);
  EXPECT_EQ(Keys(*children), (std::vector<std::string>{"c1"}));
  // Compared by pointer: after two searches the child still refers to the very parent object that
  // was handed in.
  EXPECT_EQ(children->FilteredEvents.Get()->At(0)->Related, parent);
}

TEST_F(StoreQueryViewModelTest, LoadEventsLinksWhatItFindsAndNoEventBecomesItsOwnAncestor) {
  // a and b name each other. a gets b as its parent, and b then gets none, since a would become
  // its own ancestor. s names itself and u names a key that is not stored, so both stay without a
  // parent.
  StoreEvent("a", EventKind::EntityEvent, TimeSpan::FromHours(30), "b");
  StoreEvent("b", EventKind::EntityEvent, TimeSpan::FromHours(1), "a");
  StoreEvent("s", EventKind::HealthEvent, TimeSpan::FromHours(1), "s");
  StoreEvent("u", EventKind::HealthEvent, TimeSpan::FromHours(3), "nowhere");
  MainEntityRecord linked;
  linked.Number1 = 1;
  linked.Ref4 = "a";
  Database().InsertOrReplace(linked);
  MainEntityRecord unlinked;
  unlinked.Number1 = 2;
  unlinked.Ref4 = "none";
  Database().InsertOrReplace(unlinked);
  // Shares Number1 with the first entity, whose Ref8 must be filled from it.
  DetailRecord detail;
  detail.Number1 = 1;
  Database().Insert(detail);

  auto set = StoreQueryViewModel::LoadEvents(Database());
  ASSERT_EQ(set->Events.size(), 4u);
  ASSERT_EQ(set->Entities.size(), 2u);
  const auto& a = set->Events[0];
  const auto& b = set->Events[1];
  EXPECT_EQ(a->Related, b);
  EXPECT_EQ(b->Related, nullptr);
  EXPECT_EQ(set->Events[2]->Related, nullptr);
  EXPECT_EQ(set->Events[3]->Related, nullptr);
  EXPECT_EQ(set->Events[3]->Status, EventRecord::StatusB);  // its links were updated
  EXPECT_EQ(a->Status, EventRecord::StatusC);
  // The event refers back to its entity weakly while the entity's Ref6 points to the event. Two
  // owning pointers would keep both alive after the set is gone.
  EXPECT_EQ(a->Entity.lock(), set->Entities[0]);
  EXPECT_EQ(set->Entities[0]->Ref6, a);
  ASSERT_NE(set->Entities[0]->Ref8, nullptr);
  EXPECT_EQ(set->Entities[1]->Ref6, nullptr);

  // a is a reference into the set and dangles after the reset, so the weak pointers are taken
  // before it.
  const std::weak_ptr<const EventRecord> kept = a;
  const std::weak_ptr<const MainEntityRecord> entity = set->Entities[0];
  set.reset();
  EXPECT_TRUE(kept.expired());
  EXPECT_TRUE(entity.expired());
}

TEST_F(StoreQueryViewModelTest, RefreshRunsASynchronisationAndEndsRefreshingAlsoWhenItFails) {
  const auto model = StoreQueryViewModel::Create();
  Settle(*model);
  // The run that works comes first, so its check for no error line is not disturbed by the line of
  // the failing one.
  for (const bool fails : {false, true}) {
    model->IsRefreshing.Set(true);
    model->RefreshCommand()->Execute({});
    coordinator->FinishRun(fails ? std::make_exception_ptr(std::runtime_error("down")) : nullptr);
    testing::RunMainLoopUntil([&] { return !model->IsRefreshing.Get(); });
    EXPECT_EQ(Logged(SharedHelpers::HandleErrorLogText), fails);
  }
  EXPECT_EQ(coordinator->Runs(), 2);
}

TEST_F(StoreQueryViewModelTest, AFailingReadLeavesTheConstructorOrKeepsTheShownList) {
  StoreEvent("ab1", EventKind::HealthEvent, TimeSpan::FromHours(2));
  const auto model = StoreQueryViewModel::Create();
  Settle(*model);
  // Without the table every read of the events fails. A new model throws from Create(), while the
  // existing one keeps its list and title when the changed text makes it read again.
  Database().DropTable<EventRecord>();
  EXPECT_ANY_THROW(StoreQueryViewModel::Create());
  model->SearchText.Set("a");
  Settle(*model);
  // The table is put back for whatever uses this database next.
  Database().CreateTable<EventRecord>();
  EXPECT_EQ(Keys(*model), (std::vector<std::string>{"ab1"}));
  EXPECT_EQ(model->Title.Get(), TitleOf(1));
}

}  // namespace
}  // namespace velkaro::test
