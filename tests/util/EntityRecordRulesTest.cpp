/*
 * Pins down how the rules turn a record's dates, kind, category and event key into day counts,
 * flags and attached events. The first tests work on records in memory; the fixture's tests also
 * go through the local database, which holds the stored limit, the records and the events. Tests
 * that count days freeze the time at Now, so each count follows from an offset written in the
 * test. The fixture empties its tables before each test, so no test may rely on the rows of
 * another.
 */
#include "util/EntityRecordRules.h"

#include <gtest/gtest.h>

#include <ios>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/TimeZone.h"
#include "platform/sql/SqlError.h"
#include "server/database/LocalDatabase.h"
#include "server/records/EventRecord.h"
#include "server/records/FlattenedRow.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::TimeZone;
using platform::core::testing::TimeOverride;

const DateTime Now(2024, 3, 10, 15, 0, 0, 0, DateTimeKind::Utc);

// Date8 feeds the elapsed, ninth-date and remaining counts and Date11 the twelfth-date count, so a
// test can set one and leave the other absent.
MainEntityRecord WithDates(std::optional<DateTime> date8, std::optional<DateTime> date11) {
  MainEntityRecord record;
  record.Date8 = date8;
  record.Date11 = date11;
  return record;
}

// Part days are cut toward zero, not down: 36 hours before Now is 1 day, 12 hours after it is 0
// and not -1, and 36 hours after it is -1 and not -2. An absent date counts as 0.
TEST(EntityRecordRulesTest, DayCountsTruncateTowardZeroAroundNow) {
  const TimeOverride time(Now);
  struct Case {
    // How long before Now the date lies: a negative span puts it in the future, and nullopt leaves
    // the date out.
    std::optional<TimeSpan> before;
    int32_t days;
  };
  const Case cases[] = {
      {TimeSpan::FromHours(36), 1},  {TimeSpan::FromHours(23), 0},   {std::nullopt, 0},
      {TimeSpan::FromHours(-12), 0}, {TimeSpan::FromHours(-36), -1}, {TimeSpan::FromDays(266), 266},
  };
  for (const auto& c : cases) {
    const std::optional<DateTime> date =
        c.before ? std::optional<DateTime>(Now - *c.before) : std::nullopt;
    const std::string label = c.before ? c.before->ToString() : "absent";
    EXPECT_EQ(EntityRecordRules::DaysSinceNinthDate(WithDates(date, std::nullopt)), c.days)
        << label;
    EXPECT_EQ(EntityRecordRules::ElapsedDays(WithDates(date, std::nullopt)), c.days) << label;
    EXPECT_EQ(EntityRecordRules::DaysSinceTwelfthDate(WithDates(std::nullopt, date)), c.days)
        << label;
    // With Date8 alone this count stays 0, which shows that it does not fall back on the other
    // date.
    EXPECT_EQ(EntityRecordRules::DaysSinceTwelfthDate(WithDates(date, std::nullopt)), 0) << label;
  }
}

// What remains is 280 less the elapsed days: 280 - 266 = 14. It is not held at zero, so 300 days
// give -20, and an absent date counts as 0 elapsed days and leaves 280.
TEST(EntityRecordRulesTest, DaysRemainingOf280) {
  const TimeOverride time(Now);
  EXPECT_EQ(EntityRecordRules::DaysRemaining(WithDates(Now.AddDays(-266), std::nullopt)), 14);
  EXPECT_EQ(EntityRecordRules::DaysRemaining(WithDates(Now.AddDays(-300), std::nullopt)), -20);
  EXPECT_EQ(EntityRecordRules::DaysRemaining(MainEntityRecord{}), 280);
}

TEST(EntityRecordRulesTest, CountableKindsAndTheRecordsCategories) {
  for (int32_t kind = 0; kind <= 14; ++kind) {
    MainEntityRecord record;
    record.Kind = static_cast<EntityKind>(kind);
    const bool countable = kind != 3 && kind != 4 && kind != 6 && kind != 7 && kind != 13;
    EXPECT_EQ(EntityRecordRules::IsCountableStatus(record), countable) << kind;
  }
  MainEntityRecord record;
  EXPECT_FALSE(EntityRecordRules::IsStatusA(record) || EntityRecordRules::IsStatusB(record) ||
               EntityRecordRules::IsStatusC(record));
  // Each category has to satisfy its own check and fail the other two.
  for (const auto category :
       {MainEntityRecord::CategoryA, MainEntityRecord::CategoryB, MainEntityRecord::CategoryC}) {
    record.Category = std::string(category);
    EXPECT_EQ(EntityRecordRules::IsStatusA(record), category == MainEntityRecord::CategoryA);
    EXPECT_EQ(EntityRecordRules::IsStatusB(record), category == MainEntityRecord::CategoryB);
    EXPECT_EQ(EntityRecordRules::IsStatusC(record), category == MainEntityRecord::CategoryC);
  }
  record.Category = "a";
  EXPECT_FALSE(EntityRecordRules::IsStatusA(record));
}

// Rules over the local database: the parameter table, the stored entities and events.
class EntityRecordRulesStoreTest : public ::testing::Test {
 protected:
  // The database has to be open before its tables can be emptied.
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
    LocalDatabase::Connection().DeleteAll<EventRecord>();
    LocalDatabase::Connection().DeleteAll<MainEntityRecord>();
  }
  // One test drops the event table; creating it again here lets the next SetUp delete from it.
  void TearDown() override { LocalDatabase::Connection().CreateTable<EventRecord>(); }

  static void StoreEvent(const std::string& key, const std::string& text) {
    EventRecord event;
    event.Ref1 = key;
    event.Text1 = text;
    LocalDatabase::Connection().InsertOrReplace(event);
  }

  // Lives as long as the fixture, so the time stands still through SetUp, the test and TearDown.
  const TimeOverride time_{Now};
};

// A stored limit replaces 266, and reaching it is enough: with 300 stored, 299 days give false and
// 300 give true. A stored 0 is a limit and not a missing one, so day 0 already reaches it.
TEST_F(EntityRecordRulesStoreTest, ElapsedDaysThresholdIsTheStoredLimitElse266) {
  struct Case {
    std::optional<double> stored;
    int32_t days;
    bool reached;
  };
  const Case cases[] = {
      {std::nullopt, 266, true},
      {std::nullopt, 265, false},
      {300.0, 299, false},
      {300.0, 300, true},
      {0.0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stored.value_or(-1) << " / " << c.days);
    // Removes the row of the previous case, so that a case without a stored limit really has none,
    // wherever it stands in the list.
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
    if (c.stored) {
      LocalDatabase::Connection().InsertAll(
          std::vector<FlattenedRow>{{"Standard", "ElapsedDaysLimit", *c.stored}});
    }
    EXPECT_EQ(EntityRecordRules::HasReachedElapsedDaysThreshold(
                  WithDates(Now.AddDays(-c.days), std::nullopt)),
              c.reached);
  }
}

// Several spans lie close to a full day, so a date shifted by the zone's offset in storage would
// change the count: 265 days 23 hours plus two hours would be 266, and 266 days 3 hours less five
// hours would be 265.
TEST_F(EntityRecordRulesStoreTest, StoredDatesCountTheSameDaysInEveryZone) {
  struct Case {
    TimeSpan before;
    int32_t days;
  };
  const Case cases[] = {
      {TimeSpan::FromHours(23), 0},
      {TimeSpan::FromHours(36), 1},
      {TimeSpan::FromHours(-12), 0},
      {TimeSpan::FromHours(-36), -1},
      {TimeSpan::FromDays(265) + TimeSpan::FromHours(23), 265},
      {TimeSpan::FromDays(266) + TimeSpan::FromHours(3), 266},
  };
  for (const double hoursEast : {2.0, -5.0}) {
    // Sets the zone for one round of the loop; Now is passed again so that the time stays frozen
    // along with it.
    const TimeOverride zone(Now, TimeZone::Fixed(TimeSpan::FromHours(hoursEast)));
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "UTC" << std::showpos << hoursEast << ", " << c.before.ToString());
      LocalDatabase::Connection().DeleteAll<MainEntityRecord>();
      LocalDatabase::Connection().InsertOrReplace(WithDates(Now - c.before, Now - c.before));
      const auto stored = LocalDatabase::Connection().Table<MainEntityRecord>().ToList();
      ASSERT_EQ(stored.size(), 1U);
      EXPECT_EQ(EntityRecordRules::ElapsedDays(stored[0]), c.days);
      EXPECT_EQ(EntityRecordRules::DaysSinceTwelfthDate(stored[0]), c.days);
    }
  }
}

MainEntityRecord WithEventKey(std::optional<std::string> key) {
  MainEntityRecord record;
  record.Ref4 = std::move(key);
  // Left from an earlier join: every record is assigned anew.
  record.Ref6 = std::make_shared<const EventRecord>();
  return record;
}

// The key is matched exactly, letter case included: "E1" does not find the stored "e1". A record
// without a match, or without a key, loses the event it held before.
TEST_F(EntityRecordRulesStoreTest, EachRecordGetsTheStoredEventOfItsKeyOrNone) {
  // The quotes, semicolon and dashes would break a query that pasted the key into its text.
  const std::string quoted = R"(O'Hara "north"; --)";
  StoreEvent(quoted, "quoted");
  StoreEvent("E2", "second");
  StoreEvent("e1", "other case");
  std::vector<MainEntityRecord> records = {WithEventKey(quoted), WithEventKey("E2"),
                                           WithEventKey("E1"), WithEventKey(std::nullopt),
                                           WithEventKey(quoted)};

  std::vector<MainEntityRecord>& joined = EntityRecordRules::AttachCurrentEvents(records);
  // The result is the caller's own vector, changed in place, and not a copy.
  EXPECT_EQ(&joined, &records);
  ASSERT_NE(records[0].Ref6, nullptr);
  EXPECT_EQ(records[0].Ref6->Text1, "quoted");
  EXPECT_EQ(records[1].Ref6->Text1, "second");
  EXPECT_EQ(records[2].Ref6, nullptr);
  EXPECT_EQ(records[3].Ref6, nullptr);
  // Records with the same key share one event object instead of holding equal copies.
  EXPECT_EQ(records[4].Ref6, records[0].Ref6);

  std::vector<MainEntityRecord> none;
  EXPECT_TRUE(EntityRecordRules::AttachCurrentEvents(none).empty());
}

// The events have to be read before any record is changed: after the throw the record still holds
// its earlier event, not null.
TEST_F(EntityRecordRulesStoreTest, AFailingQueryLeavesTheRecordsAsTheyWere) {
  std::vector<MainEntityRecord> records = {WithEventKey("E1")};
  const auto before = records[0].Ref6;
  LocalDatabase::Connection().DropTable<EventRecord>();
  EXPECT_THROW(EntityRecordRules::AttachCurrentEvents(records), platform::sql::SqlError);
  EXPECT_EQ(records[0].Ref6, before);
}

}  // namespace
}  // namespace velkaro
