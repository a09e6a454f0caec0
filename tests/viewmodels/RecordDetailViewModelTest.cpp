/*
 * Checks how a record set on the view model becomes a list of caption and value rows. The fixture
 * pins the clock, the time zone and the culture, so that ages, dates and texts come out as
 * literals. Assigning Record only queues a rebuild on the main loop, so the tests run the loop
 * before they read Rows; ShowRecord is the exception and builds at once. Lists are compared by
 * pointer where a test asks whether a rebuild took place, and by content where it asks what is
 * shown.
 */
#include "viewmodels/RecordDetailViewModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeZone.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/records/EventRecord.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using Rows = std::vector<std::pair<std::string, std::string>>;

// 2024-03-10 12:00 UTC.
constexpr int64_t NowTicks = 638'456'832'000'000'000;

// Copies the rows in order into plain pairs, which compare with literals in one EXPECT_EQ. The
// list is dereferenced, so it must not be null; an empty one gives no pairs.
Rows Pairs(const RecordDetailViewModel::RowList& rows) {
  Rows pairs;
  for (const DetailRow& row : *rows) pairs.emplace_back(row.Caption, row.Value);
  return pairs;
}

// An event with nothing but its time set. With no time the view model adds no event rows, which
// one of the cases below relies on.
std::shared_ptr<EventRecord> Event(std::optional<DateTime> time) {
  auto event = std::make_shared<EventRecord>();
  event->Date1 = time;
  return event;
}

class RecordDetailViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = platform::async::VirtualClock::Install(NowTicks);
    platform::core::SetLocalTimeZone(platform::core::TimeZone::Utc());
    platform::core::Culture::SetCurrent(platform::core::Culture::Invariant());
    // Building vm_ has already queued a rebuild. Running it here means that a test starts with a
    // settled list and counts only the rebuilds it causes itself.
    MainLoop::Instance().RunUntilIdle();
  }
  void TearDown() override {
    // Rebuilds still queued run while the virtual clock and the chosen zone are in place; only
    // then are both given up.
    MainLoop::Instance().RunUntilIdle();
    platform::core::SetLocalTimeZone(nullptr);
    platform::core::SetCurrentClock(nullptr);
  }

  // A record with every shown member set: category A, no event.
  static MainEntityRecord Full() {
    MainEntityRecord record;
    record.OptionalNumber1 = 42;
    record.Ref2 = "Name";
    record.Ref7 = "Group 7";
    record.Category = std::string(MainEntityRecord::CategoryA);
    // Nine and a half days before the fixed now, shown as 9. The same date is the cycle start.
    record.Date10 = DateTime(2024, 3, 1, 0, 0, 0, 0, DateTimeKind::Utc);
    record.Date1 = DateTime(2023, 5, 6, 0, 0, 0, 0, DateTimeKind::Utc);
    record.State = 1;
    record.Date3 = DateTime(2024, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    // Exactly ten days before now, which gives the Under way row its 10. Without this date the row
    // is left out.
    record.Date8 = DateTime(2024, 2, 29, 12, 0, 0, 0, DateTimeKind::Utc);
    record.Date5 = DateTime(2024, 2, 3, 0, 0, 0, 0, DateTimeKind::Utc);
    record.Variant = std::string(MainEntityRecord::MarkedVariant);
    record.Ref4 = "TAG-1";
    return record;
  }

  // The rows of the record, built the way a page that sets Record sees them.
  Rows Shown(MainEntityRecord record) {
    // A new pointer on each call, so a record with equal content still counts as another one and
    // is rebuilt.
    vm_.Record.Set(std::make_shared<const MainEntityRecord>(std::move(record)));
    MainLoop::Instance().RunUntilIdle();
    return Pairs(vm_.Rows.Get());
  }

  std::shared_ptr<platform::async::VirtualClock> clock_;
  RecordDetailViewModel vm_;
};

TEST_F(RecordDetailViewModelTest, EveryRowOfAFullRecordInOrder) {
  MainEntityRecord record = Full();
  // Two hours before now, hence "2 h ago" below. An event with a time adds two rows at the end,
  // which makes 18 with both separators.
  auto event = Event(DateTime(NowTicks, DateTimeKind::Utc).AddHours(-2));
  auto parent = std::make_shared<EventRecord>();
  parent->Kind = EventKind::HealthEvent;
  parent->Text1 = "parent text";
  event->Related = parent;
  record.Ref6 = event;
  const std::string separator(RecordDetailViewModel::DetailSeparator);
  EXPECT_EQ(Shown(record), (Rows{
                               {"Number", "42"},
                               {"Name", "Name"},
                               {"Group", "Group 7"},
                               {"Days since event", "9"},
                               {"Registered", "05/06/2023"},
                               {"State", "Active"},
                               {"Reference date", "01/02/2024 03:04:05"},
                               {"Confirmed", "Yes"},
                               {"Paused", "No"},
                               {separator, separator},
                               {"Cycle", "Special"},
                               {"Under way", "10"},
                               {"Course", "02/03/2024 00:00:00"},
                               {"Cycle start", "03/01/2024"},
                               {separator, separator},
                               {"Tag", "TAG-1"},
                               {"Last event", "2 h ago"},
                               {"Parent event", "HealthEvent: parent text"},
                           }));
}

// Two rows of different values under one caption could not be told apart.
TEST_F(RecordDetailViewModelTest, EachRowHasACaptionOfItsOwnInBothLanguages) {
  MainEntityRecord record = Full();
  record.Ref6 = Event(DateTime(NowTicks, DateTimeKind::Utc).AddHours(-2));
  const std::string separator(RecordDetailViewModel::DetailSeparator);
  for (const char* culture : {"en", "de"}) {
    TextResourceSet1::SetCulture(&platform::core::Culture::Get(culture));
    TextResourceSet3::SetCulture(&platform::core::Culture::Get(culture));
    vm_.Record.Set(nullptr);
    std::set<std::string> captions;
    for (const auto& [caption, value] : Shown(record)) {
      // Separators occur twice under one caption, so they are left out of the comparison.
      if (caption == separator) continue;
      // insert reports false for a caption already in the set. EXPECT, unlike ASSERT, lets the
      // test go on to the resets at its end, so the culture set here does not leak into other
      // tests.
      EXPECT_TRUE(captions.insert(caption).second) << culture << " " << caption;
    }
  }
  TextResourceSet1::SetCulture(nullptr);
  TextResourceSet3::SetCulture(nullptr);
}

TEST_F(RecordDetailViewModelTest, DatesWithATimeOfDayShowInLocalTime) {
  platform::core::SetLocalTimeZone(
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(1)));
  MainEntityRecord record = Full();
  // 23:04:05 UTC plus one hour crosses midnight, so the day has to change too: January 3,
  // 00:04:05.
  record.Date3 = DateTime(2024, 1, 2, 23, 4, 5, 0, DateTimeKind::Utc);
  const Rows rows = Shown(record);
  EXPECT_EQ(rows[6],
            (std::pair<std::string, std::string>{"Reference date", "01/03/2024 00:04:05"}));
  // Row 12 shows Date5: midnight UTC becomes 01:00 on the same day.
  EXPECT_EQ(rows[12], (std::pair<std::string, std::string>{"Course", "02/03/2024 01:00:00"}));
}

TEST_F(RecordDetailViewModelTest, RecordsAgainstTheirRows) {
  const std::string noTag = TextResourceSet3::DashboardText13().value_or("");
  const DateTime hourAgo = DateTime(NowTicks, DateTimeKind::Utc).AddHours(-1);
  // One change to a full record, with the row count and the last row it must lead to. A full
  // record without an event has 16 rows; an event with a time adds two, and a missing Date8 takes
  // one away.
  struct Case {
    const char* Name;
    std::function<void(MainEntityRecord&)> Change;
    size_t Count;
    std::pair<std::string, std::string> Last;
  };
  // Returns a change that gives the record an event one hour old with the given parent. The inner
  // lambda copies the time and the parent, because it runs after this call has returned.
  const auto withParent = [&](std::shared_ptr<EventRecord> parent) {
    return [hourAgo, parent](MainEntityRecord& r) {
      auto event = Event(hourAgo);
      event->Related = parent;
      r.Ref6 = event;
    };
  };
  auto systemParent = std::make_shared<EventRecord>();
  systemParent->Kind = EventKind::SystemEvent;
  systemParent->Text1 = "not shown";
  auto entityParent = std::make_shared<EventRecord>();
  entityParent->Kind = EventKind::EntityEvent;
  // An absent parent still gets its row. A system event shows its kind alone, even with a text,
  // whereas an entity event keeps the colon when its text is missing.
  const Case cases[] = {
      {"no event", [](MainEntityRecord&) {}, 16, {"Tag", "TAG-1"}},
      {"no event, no Date8", [](MainEntityRecord& r) { r.Date8.reset(); }, 15, {"Tag", "TAG-1"}},
      {"event without time",
       [](MainEntityRecord& r) { r.Ref6 = Event(std::nullopt); },
       16,
       {"Tag", "TAG-1"}},
      {"parent absent", withParent(nullptr), 18, {"Parent event", "No event"}},
      {"parent a system event", withParent(systemParent), 18, {"Parent event", "SystemEvent"}},
      {"parent kind 1 without text",
       withParent(entityParent),
       18,
       {"Parent event", "EntityEvent: "}},
      {"empty tag", [](MainEntityRecord& r) { r.Ref4 = ""; }, 16, {"Tag", noTag}},
      {"no tag", [](MainEntityRecord& r) { r.Ref4.reset(); }, 16, {"Tag", noTag}},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so that no change carries over to the next.
    MainEntityRecord record = Full();
    c.Change(record);
    const Rows rows = Shown(record);
    // ASSERT, because back() and rows[11] below need a list of the expected length.
    ASSERT_EQ(rows.size(), c.Count) << c.Name;
    EXPECT_EQ(rows.back(), c.Last) << c.Name;
    // Row 11 is Under way while Date8 is set. In the 15-row case it is gone, and Course moves up
    // from 12 to 11.
    EXPECT_EQ(rows[11].first, c.Count == 15 ? "Course" : "Under way") << c.Name;
  }

  // A missing number keeps its row and leaves the value empty.
  MainEntityRecord unnumbered = Full();
  unnumbered.OptionalNumber1.reset();
  EXPECT_EQ(Shown(unnumbered).front(), (std::pair<std::string, std::string>{"Number", ""}));
}

TEST_F(RecordDetailViewModelTest, NoRecordIsANewEmptyListAlsoRightAfterConstruction) {
  RecordDetailViewModel fresh;
  const auto initial = fresh.Rows.Get();
  MainLoop::Instance().RunUntilIdle();
  // Both lists are empty, so they can differ only as pointers: the rebuild puts a new list in
  // place.
  EXPECT_NE(fresh.Rows.Get(), initial) << "rebuilt once on the main thread";
  EXPECT_TRUE(fresh.Rows.Get()->empty());

  // A filled list comes first, so that the empty one at the end is known to come from the null
  // record.
  vm_.Record.Set(std::make_shared<const MainEntityRecord>(Full()));
  MainLoop::Instance().RunUntilIdle();
  vm_.Record.Set(nullptr);
  MainLoop::Instance().RunUntilIdle();
  EXPECT_TRUE(vm_.Rows.Get()->empty());
}

TEST_F(RecordDetailViewModelTest, TheSameRecordAgainRebuildsNothingAndEqualRowsStillChange) {
  std::vector<RecordDetailViewModel::RowList> seen;
  // Subscribing delivers the current list at once, which is why seen starts with one entry.
  const auto changes =
      vm_.Rows.Changes().Subscribe([&](const auto& rows) { seen.push_back(rows); });
  const auto record = std::make_shared<const MainEntityRecord>(Full());
  vm_.Record.Set(record);
  MainLoop::Instance().RunUntilIdle();
  // This pointer is already set, so no rebuild follows and the count stays at 2.
  vm_.Record.Set(record);
  MainLoop::Instance().RunUntilIdle();
  ASSERT_EQ(seen.size(), 2u) << "the current list, then one rebuild";

  // An equal record is another record: its rows are rebuilt, though they are the same.
  vm_.Record.Set(std::make_shared<const MainEntityRecord>(Full()));
  MainLoop::Instance().RunUntilIdle();
  ASSERT_EQ(seen.size(), 3u);
  // Dereferenced to compare the rows themselves, not the pointers.
  EXPECT_EQ(*seen[2], *seen[1]);
}

TEST_F(RecordDetailViewModelTest, AssignmentsFromPoolThreadsRebuildOnTheMainThreadInOrder) {
  std::vector<std::string> seen;
  bool allOnMain = true;
  const auto changes =
      vm_.Rows.Changes().Subscribe([&](const RecordDetailViewModel::RowList& rows) {
        // Once false it stays false, so a single call on another thread fails the check at the
        // end.
        allOnMain = allOnMain && MainLoop::IsMainThread();
        seen.push_back(rows->empty() ? "none" : rows->front().Value);
      });
  for (int number : {1, 2, 3}) {
    MainEntityRecord record = Full();
    record.OptionalNumber1 = number;
    // Waiting for one assignment before starting the next fixes their order, although they run on
    // pool threads. The wait does not run the main loop, so the rebuilds pile up.
    platform::async::Wait(platform::async::RunOnThreadPool(
        [&, record] { vm_.Record.Set(std::make_shared<const MainEntityRecord>(record)); }));
  }
  EXPECT_EQ(seen, std::vector<std::string>{"none"}) << "nothing before the main loop runs";
  MainLoop::Instance().RunUntilIdle();
  // Each assignment gets its own rebuild; none is skipped in favour of the latest record.
  EXPECT_EQ(seen, (std::vector<std::string>{"none", "1", "2", "3"}));
  EXPECT_TRUE(allOnMain);
}

TEST_F(RecordDetailViewModelTest, ShowRecordBuildsAtOnceThenShowsTheRecord) {
  const auto record = std::make_shared<const MainEntityRecord>(Full());
  // No loop run follows, so the rows must be there on return. 16 is the count of a full record
  // without an event.
  vm_.ShowRecord(record);
  EXPECT_EQ(vm_.Record.Get(), record);
  EXPECT_EQ(vm_.Rows.Get()->size(), 16u);
}

}  // namespace
}  // namespace velkaro
