/*
 * Checks what StoreDownloads leaves in a local database in a temporary folder and what it logs on
 * the way. With a start date the call merges entities and events into the stored rows; without one
 * it replaces them. A test stores rows first, passes a SyncDownloads through Store, which wraps
 * the call in a transaction, and then reads the tables back. The lines of the "SyncCoordinator"
 * logger are compared as well, since they carry the counts of a merge.
 */
#include "server/StoreDownloads.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/TableQuery.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/LocalTables.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;

// Its presence selects the merge. The records built here carry no dates, so the value itself is
// compared with nothing.
const DateTime kSince(2024, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc);

// State 1 marks a current record, which is stored. The cases use 2 and 3 for records that must not
// stay.
MainEntityRecord Entity(int32_t number, int32_t state, std::string name = "") {
  MainEntityRecord entity;
  entity.Number1 = number;
  entity.State = state;
  entity.Ref1 = std::move(name);
  return entity;
}

// An entity's event, with the same rule in Number1.
EventRecord EventOf(int32_t number, int32_t state, std::string text = "") {
  EventRecord event;
  // The key follows from the entity's number, 2 giving "EV-2", so a test can work out the expected
  // events from the expected entities.
  event.Ref1 = "EV-" + std::to_string(number);
  event.Number1 = state;
  event.Text1 = std::move(text);
  return event;
}

class StoreDownloadsTest : public ::testing::Test {
 protected:
  StoreDownloadsTest() : db_(LocalDatabase::OpenChecked(folder_.Path() / "local.db3")) {
    platform::locator::LogManager::Instance()->SetSink(logs_);
  }
  // The log manager is shared by the whole process, so the sink is taken out before the next test
  // logs.
  ~StoreDownloadsTest() override { platform::locator::LogManager::Instance()->SetSink(nullptr); }

  // A throw from StoreDownloads passes through RunInTransaction, which rolls back what was written
  // so far. The test of a failing list depends on this wrapper.
  void Store(std::optional<DateTime> lastSync, SyncDownloads downloads) {
    db_->RunInTransaction([&] { StoreDownloads(*db_, lastSync, std::move(downloads)); });
  }

  std::set<int32_t> Entities() const {
    std::set<int32_t> numbers;
    for (const auto& entity : db_->Table<MainEntityRecord>().ToList())
      numbers.insert(entity.Number1);
    return numbers;
  }
  std::set<std::string> Events() const {
    std::set<std::string> keys;
    // The key is unwrapped without a check, which relies on events without a key being kept out of
    // the table.
    for (const auto& event : db_->Table<EventRecord>().ToList()) keys.insert(*event.Ref1);
    return keys;
  }
  // Filters by logger and not by wording, so the note on events without a key is returned too, in
  // the order logged.
  std::vector<std::string> CountLines() const {
    std::vector<std::string> lines;
    for (const auto& record : logs_->Records()) {
      if (record.LoggerName == "SyncCoordinator") lines.push_back(record.Text);
    }
    return lines;
  }

  // Declared before the connection: the folder exists when the constructor opens the database in
  // it, and the connection is destroyed before the folder.
  platform::ios::tests::TempFolder folder_;
  std::unique_ptr<platform::sql::Connection> db_;
  std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
};

struct StoreCase {
  const char* Name;
  std::vector<int32_t> StoredEntities;
  // The stored row of subject 7, if any, with its mark.
  std::optional<bool> StoredMark;
  // None makes the run a replace.
  std::optional<DateTime> LastSync;
  // Entities and their events: number and state.
  std::vector<std::pair<int32_t, int32_t>> Downloaded;
  // Numbers of the entities left in the table; the expected event keys are derived from the same
  // list.
  std::vector<int32_t> Expected;
  std::vector<std::string> Lines;
  // The mark of subject 7 afterwards. A stored false survives although the download says true; a
  // stored true, or no row at all, ends as true.
  bool ExpectedMark;
};

// In the first case 2 is written and 3, not current, is counted as removed though it was never
// stored, while 1 stays untouched. In the second, 2 arrives with state 2 and loses its row, and 4
// is added. In the third there is no start date, so 9 goes because it was not downloaded, 3 is
// left out for its state, and no count lines are expected.
const StoreCase kStoreCases[] = {
    {"a merge removes a record that has no row and counts it",
     {1},
     false,
     kSince,
     {{2, 1}, {3, 2}},
     {1, 2},
     {"1 entities written, 1 removed.", "1 events written, 1 removed."},
     false},
    {"a merge removes the row of a record no longer current",
     {1, 2},
     true,
     kSince,
     {{2, 2}, {4, 1}},
     {1, 4},
     {"1 entities written, 1 removed.", "1 events written, 1 removed."},
     true},
    {"a replace keeps exactly the current records",
     {9},
     std::nullopt,
     std::nullopt,
     {{1, 1}, {2, 1}, {3, 3}},
     {1, 2},
     {},
     true},
};

TEST_F(StoreDownloadsTest, MergesWithAStartDateReplacesWithoutAndKeepsClearedMarks) {
  for (const StoreCase& c : kStoreCases) {
    SCOPED_TRACE(c.Name);
    // All cases share one database and one sink, so rows and lines of the case before must go
    // first.
    testing::LocalTables::Empty(*db_);
    logs_->Clear();
    for (const int32_t number : c.StoredEntities) {
      db_->InsertOrReplace(Entity(number, 1));
      db_->InsertOrReplace(EventOf(number, 1));
    }
    if (c.StoredMark) db_->InsertOrReplace(DataRecord43{7, "seven", *c.StoredMark});
    SyncDownloads downloads;
    for (const auto& [number, state] : c.Downloaded) {
      downloads.Entities.push_back(Entity(number, state));
      downloads.Events.push_back(EventOf(number, state));
    }
    // Subject 8 has no stored row and comes with false, yet must end as true: a new subject's mark
    // does not follow the download.
    downloads.Subjects = {DataRecord43{7, "seven", true}, DataRecord43{8, "eight", false}};
    Store(c.LastSync, std::move(downloads));

    EXPECT_EQ(Entities(), std::set<int32_t>(c.Expected.begin(), c.Expected.end()));
    std::set<std::string> events;
    for (const int32_t number : c.Expected) events.insert("EV-" + std::to_string(number));
    EXPECT_EQ(Events(), events);
    EXPECT_EQ(CountLines(), c.Lines);
    EXPECT_EQ(db_->Get<DataRecord43>(int64_t{7}).Flag, c.ExpectedMark);
    EXPECT_TRUE(db_->Get<DataRecord43>(int64_t{8}).Flag);
  }
}

// The start date makes this a merge, yet the label and parameter lists, left empty, still clear
// their tables: those lists are taken as whole in either mode.
TEST_F(StoreDownloadsTest, AnEmptyListEmptiesItsTableAndEventsWithoutKeyAreLeftOut) {
  db_->InsertOrReplace(TextMappedRecord{1, "one", true});
  db_->InsertOrReplace(FlattenedRow{"group", "child", 2.0});
  SyncDownloads downloads;
  downloads.Events = {EventOf(1, 1), EventRecord{}};
  // The state is set to current, so the missing key is the one reason for leaving this event out.
  downloads.Events.back().Number1 = 1;
  Store(kSince, std::move(downloads));
  EXPECT_TRUE(db_->Table<TextMappedRecord>().ToList().empty());
  EXPECT_TRUE(db_->Table<FlattenedRow>().ToList().empty());
  EXPECT_EQ(Events(), std::set<std::string>{"EV-1"});
  EXPECT_EQ(CountLines(), (std::vector<std::string>{"0 entities written, 0 removed.",
                                                    "1 events without a key were not stored.",
                                                    "1 events written, 0 removed."}));
}

TEST_F(StoreDownloadsTest, AFailureOfALaterListUndoesTheEarlierOnes) {
  db_->InsertOrReplace(Entity(1, 1));
  db_->InsertOrReplace(TextMappedRecord{1, "one", true});
  db_->InsertOrReplace(DataRecord43{1, "one", false});
  db_->InsertOrReplace(FlattenedRow{"group", "child", 2.0});
  const std::string before = testing::LocalTables::Text(*db_);
  // In SQLite, ABORT undoes the refused statement alone and leaves the transaction open. The
  // earlier lists are therefore undone by the rollback in RunInTransaction, not by the trigger.
  db_->Execute(R"(CREATE TRIGGER "Refused" BEFORE INSERT ON "DetailRecord"
                  BEGIN SELECT RAISE(ABORT, 'refused'); END)");
  SyncDownloads downloads;
  downloads.Entities = {Entity(2, 1)};
  downloads.SubjectLabels = {TextMappedRecord{2, "two", true}};
  downloads.Subjects = {DataRecord43{2, "two", true}};
  downloads.Parameters = {FlattenedRow{"group", "other", 3.0}};
  downloads.Details = {DetailRecord{}};
  EXPECT_THROW(Store(std::nullopt, std::move(downloads)), platform::sql::SqlError);
  EXPECT_EQ(testing::LocalTables::Text(*db_), before);
}

TEST_F(StoreDownloadsTest, AKeyThatComesTwiceKeepsItsLaterRecord) {
  // Merge and replace are both run, as each has to let the later of two records with one key win
  // without failing on the duplicate.
  for (const std::optional<DateTime> lastSync :
       {std::optional<DateTime>(), std::optional(kSince)}) {
    SCOPED_TRACE(lastSync ? "merge" : "replace");
    SyncDownloads downloads;
    downloads.Entities = {Entity(1, 1, "first"), Entity(1, 1, "second")};
    downloads.SubjectLabels = {TextMappedRecord{5, "first", true},
                               TextMappedRecord{5, "second", true}};
    downloads.Subjects = {DataRecord43{7, "first", true}, DataRecord43{7, "second", true}};
    downloads.Events = {EventOf(1, 1, "first"), EventOf(1, 1, "second")};
    Store(lastSync, std::move(downloads));
    EXPECT_EQ(db_->Get<MainEntityRecord>(1).Ref1, "second");
    EXPECT_EQ(db_->Get<TextMappedRecord>(int64_t{5}).Key, "second");
    EXPECT_EQ(db_->Get<DataRecord43>(int64_t{7}).Ref1, "second");
    EXPECT_EQ(db_->Get<EventRecord>(std::string("EV-1")).Text1, "second");
  }
}

}  // namespace
}  // namespace velkaro::test
