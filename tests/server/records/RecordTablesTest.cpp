/*
 * Takes record types through a database file on disk: tables are created, records written and read
 * back, and then replacement by key, generated counter numbers and day counts of stored dates are
 * checked. The fixture gives each test a new database in its own temporary folder, so no row
 * carries over from one test to another. A table has to be created before the first insert of its
 * type. Expectations look at what the connection returns, which shows what really went through the
 * columns.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "RecordSamples.h"
#include "platform/core/Culture.h"
#include "platform/core/TimeZone.h"
#include "platform/sql/Connection.h"
#include "platform/sql/TableQuery.h"
#include "server/records/CounterRecord.h"
#include "server/records/DataRecord24.h"
#include "server/records/DataRecord43.h"
#include "server/records/EventRecord.h"
#include "server/records/FlattenedRow.h"
#include "server/records/MainEntityRecord.h"
#include "server/records/TextMappedRecord.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

// A database file in a folder of its own, removed with the folder.
class RecordTablesTest : public ::testing::Test {
 protected:
  RecordTablesTest() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velkaro-records-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    connection_ = std::make_unique<platform::sql::Connection>((folder_ / "local.db").string());
  }
  ~RecordTablesTest() override {
    // As a member the connection would outlive this body, so it is destroyed by hand before the
    // folder holding its file is removed.
    connection_.reset();
    // The overload taking an error code reports a failed removal there; an exception leaving a
    // destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  template <class T>
  void ExpectStoredAndReadBack() {
    connection_->CreateTable<T>();
    const T sample = testing::Sample<T>();
    connection_->InsertOrReplace(sample);
    const auto rows = connection_->Table<T>().ToList();
    // This assertion returns from the helper alone: rows[0] is not read from an empty result, and
    // the calling test goes on with its next type.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(testing::SameRecord(rows[0], sample));
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::sql::Connection> connection_;
};

TEST_F(RecordTablesTest, EveryStoredRecordKeepsItsMembersInItsTable) {
  ExpectStoredAndReadBack<MainEntityRecord>();
  ExpectStoredAndReadBack<EventRecord>();
  ExpectStoredAndReadBack<DataRecord43>();
  ExpectStoredAndReadBack<FlattenedRow>();
  ExpectStoredAndReadBack<CounterRecord>();
  ExpectStoredAndReadBack<DataRecord24>();
  ExpectStoredAndReadBack<TextMappedRecord>();
  ExpectStoredAndReadBack<DetailRecord>();
}

TEST_F(RecordTablesTest, KeyedRecordsAreReplacedByTheirKey) {
  connection_->CreateTable<MainEntityRecord>();
  MainEntityRecord entity;
  entity.Number1 = 12;
  entity.Category = "A";
  // Ref8 is set so that reading it back as null shows that the reference is left out of the stored
  // row.
  entity.Ref8 = std::make_shared<DetailRecord>();
  connection_->InsertOrReplace(entity);
  entity.Category = "B";
  connection_->InsertOrReplace(entity);
  const auto stored = connection_->Get<MainEntityRecord>(12);
  EXPECT_EQ(stored.Category, "B");
  EXPECT_EQ(stored.Ref8, nullptr);
  EXPECT_EQ(connection_->Table<MainEntityRecord>().ToList().size(), 1u);

  connection_->CreateTable<EventRecord>();
  EventRecord event;
  event.Ref1 = "E-1";
  event.Status = std::string(EventRecord::StatusC);
  connection_->InsertOrReplace(event);
  EXPECT_EQ(connection_->Get<EventRecord>(std::string("E-1")).Status, EventRecord::StatusC);

  connection_->CreateTable<TextMappedRecord>();
  // The key is 2^53 + 1, the first whole number a double cannot hold; passing through a double
  // would turn it into 9007199254740992.
  connection_->InsertOrReplace(TextMappedRecord{9007199254740993, "group1", true});
  connection_->InsertOrReplace(TextMappedRecord{9007199254740993, "group2", false});
  EXPECT_EQ(connection_->Get<TextMappedRecord>(int64_t{9007199254740993}).Key, "group2");
}

TEST_F(RecordTablesTest, CountersMadeOnTheDeviceAreNumberedAndAddressedOneByOne) {
  connection_->CreateTable<CounterRecord>();
  CounterRecord first;
  first.Number1 = 5;
  // The copy is taken before either insert, so both start with equal members. Insert writes the
  // generated Id back into the object, which is what tells them apart from then on.
  CounterRecord second = first;
  connection_->Insert(first);
  connection_->Insert(second);
  EXPECT_EQ(second.Id, first.Id + 1);
  second.Flag = true;
  // Update and Delete return the number of rows they touched. Both rows share Number1 = 5, so a
  // result of 1 shows that the Id picks the row.
  EXPECT_EQ(connection_->Update(second), 1);
  EXPECT_EQ(connection_->Delete(first), 1);
  const auto rows = connection_->Table<CounterRecord>().ToList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].Flag);
}

TEST_F(RecordTablesTest, StoredDatesCountLocalDays) {
  using platform::core::DateTime;
  using platform::core::DateTimeKind;
  // US Eastern time; summer time starts on 2024-03-10.
  const auto zone = platform::core::TimeZone::FromPosixRule("EST5EDT,M3.2.0,M11.1.0");
  struct Case {
    const char* name;
    DateTime utcNow;
    DateTime localDate10;
    int32_t daysSinceDate10;
    const char* daysSinceText;
  };
  // The two expectations differ in the second case. From midnight on the 8th (05:00 universal) to
  // 04:30 universal on the 12th there are 95.5 hours: the local date changes four times, but only
  // three full days have passed, hence 4 and "3 d ago".
  const Case cases[] = {
      // 00:30 local on the 5th is still the 4th in universal time.
      {"across local midnight", DateTime(2024, 3, 5, 5, 30, 0, 0, DateTimeKind::Utc),
       DateTime(2024, 3, 4, 0, 0, 0, 0, DateTimeKind::Local), 1, "1 d ago"},
      // Four calendar days, one of them 23 hours long.
      {"across the change to summer time", DateTime(2024, 3, 12, 4, 30, 0, 0, DateTimeKind::Utc),
       DateTime(2024, 3, 8, 0, 0, 0, 0, DateTimeKind::Local), 4, "3 d ago"},
  };
  platform::core::Culture::SetCurrent(platform::core::Culture::Invariant());
  connection_->CreateTable<MainEntityRecord>();
  for (const Case& c : cases) {
    // Has to come before the dates below, because ToUniversalTime depends on the local zone in
    // force. It lasts until the end of this round.
    const platform::core::testing::TimeOverride time(c.utcNow, zone);
    // The same instant written as local time, and as the universal time JSON gives.
    const DateTime written[] = {c.localDate10, c.localDate10.ToUniversalTime()};
    for (const DateTime& date : written) {
      MainEntityRecord entity;
      // The same key in each round overwrites the one row, so Get(1) returns the date just
      // written.
      entity.Number1 = 1;
      entity.Category = "A";
      entity.Date10 = date;
      entity.Date6 = date;
      connection_->InsertOrReplace(entity);
      const auto stored = connection_->Get<MainEntityRecord>(1);
      EXPECT_EQ(stored.DaysSinceDate10(), c.daysSinceDate10) << c.name;
      EXPECT_EQ(stored.DaysSinceText(), c.daysSinceText) << c.name;
    }
  }
}

}  // namespace
}  // namespace velkaro
