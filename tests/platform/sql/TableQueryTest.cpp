/*
 * Runs typed queries against a real database file in a temporary folder and compares the ids that
 * come back with ids worked out by hand. The fixture fills one table with six rows. Conditions
 * built from Col() go into Where, and the result is read through ToList, handed out by ForEach or
 * removed by Delete. A second suite stores dates under a fixed time zone and checks how they are
 * read back, compared and sorted. The static_asserts settle at compile time which member types
 * accept comparison operators and In.
 */
#include "platform/sql/TableQuery.h"

#include <gtest/gtest.h>

#include <numeric>

#include "SqlTestRecords.h"
#include "platform/core/TimeZone.h"
#include "platform/sql/Connection.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace platform::sql::test {
namespace {

class TableQueryTest : public ::testing::Test {
 protected:
  TableQueryTest() : db_(folder_.File("query.db")) {
    db_.CreateTable<CounterRow>();
    // Ids 1-6 with dates 2024-01-02 .. 2024-01-07.
    const struct {
      int32_t number;
      bool flag;
      std::optional<std::string> key;
    } rows[] = {{0, false, "a"}, {0, true, std::nullopt},  {3, true, "c"},
                {0, true, "d"},  {5, false, std::nullopt}, {0, true, "f"}};
    // Ids start at 1 while the array starts at 0. The id is also the day offset, so row 1 is dated
    // 2024-01-02 and row 4 is dated 2024-01-05.
    for (int64_t id = 1; id <= 6; ++id) {
      const auto& row = rows[id - 1];
      db_.InsertOrReplace(CounterRow{id, row.number, row.flag,
                                     core::DateTime(2024, 1, 1).AddDays(static_cast<double>(id)),
                                     row.key, ""});
    }
  }

  // Keeps the order of the rows, so comparing the result checks the sequence as well as the
  // membership.
  static std::vector<int64_t> Ids(const std::vector<CounterRow>& rows) {
    std::vector<int64_t> ids;
    for (const auto& row : rows) ids.push_back(row.Id);
    return ids;
  }

  // Declared before db_ because the constructor builds the database path from it. Destruction runs
  // in reverse, so the connection is gone before the folder is deleted.
  TempFolder folder_;
  Connection db_;
};

TEST_F(TableQueryTest, EachQueryShapeSelectsTheRightRows) {
  // Equal to the date of row 4, so a strict comparison must stop at row 3.
  const auto cutoff = core::DateTime(2024, 1, 5);
  const auto number = Col(&CounterRow::Number);
  const auto flag = Col(&CounterRow::Flag);
  const auto date = Col(&CounterRow::Date);
  const auto key = Col(&CounterRow::Key);
  struct Case {
    const char* name;
    Condition condition;
    std::vector<int64_t> ids;
  };
  // The disjunction takes rows 3 and 5 for their non-zero Number and adds row 1 for its key "a".
  // In the id list, 99 matches no row, and naming 6 before 2 does not change the order of the
  // result. An empty list must give no rows rather than an error.
  const Case cases[] = {
      {"member = constant", number == 0, {1, 2, 4, 6}},
      {"flag = false", flag == false, {1, 5}},
      {"flag set", flag, {2, 3, 4, 6}},
      {"member < date", date < cutoff, {1, 2, 3}},
      {"conjunction", flag && date < cutoff, {2, 3}},
      {"disjunction and negation", !(number == 0) || key == std::string("a"), {1, 3, 5}},
      {"in list", Col(&CounterRow::Id).In(std::vector<int64_t>{6, 2, 99}), {2, 6}},
      {"in texts", key.In(std::vector<std::string>{"c", "f"}), {3, 6}},
      {"in nothing", key.In(std::vector<std::string>{}), {}},
      {"is null", key.IsNull(), {2, 5}},
      {"is not null", key.IsNotNull(), {1, 3, 4, 6}},
  };
  for (const auto& [name, condition, ids] : cases) {
    // The query has no OrderBy, so the expected lists count on rows arriving by ascending id.
    EXPECT_EQ(Ids(db_.Table<CounterRow>().Where(condition).ToList()), ids) << name;
  }
}

TEST_F(TableQueryTest, WheresCombineAndOrderingFollowsOneMember) {
  // Used as the base of two further queries, so Where and OrderByDescending must leave it
  // unchanged. Row 3 has Number 3: the first derived query drops it, yet the second still returns
  // it.
  const auto query = db_.Table<CounterRow>().Where(Col(&CounterRow::Flag));
  EXPECT_EQ(Ids(query.Where(Col(&CounterRow::Number) == 0).ToList()),
            (std::vector<int64_t>{2, 4, 6}));
  EXPECT_EQ(Ids(query.OrderByDescending(Col(&CounterRow::Date)).ToList()),
            (std::vector<int64_t>{6, 4, 3, 2}));
  // Rows 2 and 5 have no key, and nulls sort before text in SQLite. The two are expected in id
  // order.
  EXPECT_EQ(Ids(db_.Table<CounterRow>().OrderBy(Col(&CounterRow::Key)).ToList()),
            (std::vector<int64_t>{2, 5, 1, 3, 4, 6}));
}

TEST_F(TableQueryTest, InListsOfAnyLengthAreOneStatement) {
  std::vector<CounterRow> many;
  for (int64_t id = 100; id < 3100; ++id) many.push_back({id, 1, false, {}, {}, {}});
  db_.InsertAll(many);
  // Covers ids 1000 to 2999, all of them inside the stored range 100 to 3099, so each wanted id
  // has exactly one row.
  std::vector<int64_t> wanted(2000);
  std::iota(wanted.begin(), wanted.end(), 1000);
  EXPECT_EQ(db_.Table<CounterRow>().Where(Col(&CounterRow::Id).In(wanted)).ToList().size(), 2000u);
}

TEST_F(TableQueryTest, DeletesWhatTheQueryMatches) {
  // The flag selects rows 2, 3, 4 and 6. Row 6 is dated 2024-01-07 and falls out, which leaves
  // three rows to delete.
  EXPECT_EQ(
      db_.Table<CounterRow>()
          .Where(Col(&CounterRow::Flag) && Col(&CounterRow::Date) < core::DateTime(2024, 1, 6))
          .Delete(),
      3);
  EXPECT_EQ(Ids(db_.Table<CounterRow>().ToList()), (std::vector<int64_t>{1, 5, 6}));
  // With no condition, Delete empties the table and returns the number of rows that were left.
  EXPECT_EQ(db_.Table<CounterRow>().Delete(), 3);
}

TEST_F(TableQueryTest, HandsRowsOverOneByOne) {
  std::vector<int64_t> seen;
  db_.Table<CounterRow>().Where(Col(&CounterRow::Number) == 0).ForEach([&](CounterRow&& row) {
    // A read on the same thread is served while the outer one runs.
    EXPECT_EQ(db_.Get<CounterRow>(row.Id).Id, row.Id);
    seen.push_back(row.Id);
  });
  EXPECT_EQ(seen, (std::vector<int64_t>{1, 2, 4, 6}));
}

TEST(DateColumnTest, DatesOfEveryKindAreStoredAsTheirInstant) {
  // Central European time, summer time from the last Sunday in March (2024-03-31).
  const core::testing::TimeOverride time(
      core::TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  // Local time is one hour ahead of UTC on 30 March and two hours ahead at noon on 31 March. Noon
  // therefore means 11:00 UTC on the first day and 10:00 UTC on the second.
  const auto local = [](int day, int hour, int minute = 0) {
    return core::DateTime(2024, 3, day, hour, minute, 0, 0, core::DateTimeKind::Local);
  };
  const auto utc = [](int day, int hour, int minute = 0) {
    return core::DateTime(2024, 3, day, hour, minute, 0, 0, core::DateTimeKind::Utc);
  };
  TempFolder folder;
  Connection db(folder.File("dates.db"));
  db.CreateTable<CounterRow>();
  // Two local times either side of the change, a universal one and one without a kind, which
  // counts as universal.
  const core::DateTime dates[] = {local(30, 12), local(31, 12), utc(31, 10, 30),
                                  core::DateTime(2024, 3, 31, 10, 15)};
  // As UTC instants the rows are 30 March 11:00, then 31 March 10:00, 10:30 and 10:15, so sorting
  // by date gives 1, 2, 4, 3.
  for (int64_t id = 1; id <= 4; ++id)
    db.InsertOrReplace(CounterRow{id, 0, false, dates[id - 1], {}, {}});

  EXPECT_EQ(db.Get<CounterRow>(1).Date, utc(30, 11));
  EXPECT_EQ(db.Get<CounterRow>(2).Date, utc(31, 10));
  // The kind a date was written with is not kept: each row reads back as Utc.
  for (const auto& row : db.Table<CounterRow>().ToList()) {
    EXPECT_EQ(row.Date.Kind(), core::DateTimeKind::Utc) << row.Id;
  }
  const auto date = Col(&CounterRow::Date);
  const auto ids = [&](Condition condition) {
    std::vector<int64_t> found;
    for (const auto& row :
         db.Table<CounterRow>().Where(std::move(condition)).OrderBy(date).ToList()) {
      found.push_back(row.Id);
    }
    return found;
  };
  // 12:20 local is 10:20 UTC, which lets in row 4 at 10:15 and keeps out row 3 at 10:30. Comparing
  // clock readings without conversion would wrongly let row 3 in.
  EXPECT_EQ(ids(date < local(31, 12, 20)), (std::vector<int64_t>{1, 2, 4}));
  EXPECT_EQ(ids(date == local(31, 12)), std::vector<int64_t>{2});
  EXPECT_EQ(ids(date >= utc(31, 10)), (std::vector<int64_t>{2, 4, 3}));
}

// Only members stored as numbers or plain text compare in SQL; JSON text would compare as text.
template <class M>
concept OrderedColumn = requires(Column<EveryKindRow, M> column, M value) {
  // These expressions are compiled but not run. One that does not compile makes the concept false,
  // so a negated concept shows that at least one is rejected, not that all are.
  column < value;
  column <= value;
  column > value;
  column >= value;
};
template <class M>
concept MatchedColumn = requires(Column<EveryKindRow, M> column, M value, std::vector<M> values) {
  column == value;
  column != value;
  column.In(values);
};
static_assert(OrderedColumn<core::DateTime> && MatchedColumn<core::DateTime>);
static_assert(OrderedColumn<std::optional<int32_t>> && MatchedColumn<std::string>);
static_assert(!OrderedColumn<std::vector<int64_t>> && !MatchedColumn<std::vector<int64_t>>);
static_assert(!OrderedColumn<Part> && !MatchedColumn<Part>);
static_assert(!OrderedColumn<std::vector<Part>> && !MatchedColumn<std::vector<Part>>);
static_assert(!OrderedColumn<core::DateTimeOffset> && !MatchedColumn<core::DateTimeOffset>);

TEST_F(TableQueryTest, MembersWithoutColumnCannotBeQueried) {
  // Col itself throws for this member, before there is a condition to hand to a query.
  EXPECT_THROW(Col(&CounterRow::Note), core::InvalidOperationError);
}

}  // namespace
}  // namespace platform::sql::test
