/*
 * Runs the SQL layer against real SQLite files in temporary folders, from opening a connection
 * through table creation to typed reads and writes. Records are mapped to columns by their
 * descriptions, values are bound as parameters, and rows are turned back into members with checks
 * on range and NULL. Other tests use raw SQL to plant data the mapping would not write, or a
 * second connection to hold a lock. Failures are told apart by the kind of SqlError or by the core
 * error type.
 */
#include "platform/sql/Connection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "SqlTestRecords.h"
#include "platform/sql/MemberColumns.h"
#include "platform/sql/SqlError.h"

namespace platform::sql::test {
namespace {

// Gives every test a new database with the two main tables already created.
class ConnectionTest : public ::testing::Test {
 protected:
  ConnectionTest() : db_(folder_.File("data.db")) {
    db_.CreateTable<EveryKindRow>();
    db_.CreateTable<CounterRow>();
  }

  // Derives the date from the id, so rows differ without extra arguments: id 1 gives 2 January
  // 2024. Note stays empty because it is not stored, which lets a row read back equal the one
  // written.
  static CounterRow Counter(int64_t id, int32_t number = 0, bool flag = false,
                            std::optional<std::string> key = std::nullopt) {
    return CounterRow{id,
                      number,
                      flag,
                      core::DateTime(2024, 1, 1).AddDays(static_cast<double>(id)),
                      std::move(key),
                      ""};
  }

  std::vector<int64_t> CounterIds() {
    std::vector<int64_t> ids;
    for (const auto& row : db_.Table<CounterRow>().ToList()) ids.push_back(row.Id);
    return ids;
  }

  // Must stay declared before the connection: members are built in this order and destroyed in
  // reverse, so the folder exists before the file is opened and outlives the open connection.
  TempFolder folder_;
  Connection db_;
};

TEST_F(ConnectionTest, EveryMemberKindRoundTripsThroughATable) {
  EveryKindRow row;
  // 2^53 + 1 has no exact double, so an id that passed through floating point on the way would
  // come back changed.
  row.Id = (int64_t{1} << 53) + 1;
  row.Small = INT32_MIN;
  row.Ratio = 0.1;
  row.Flag = true;
  row.Text = "it's \"quoted\"";
  // An optional holding 0 must come back as 0 and not as empty.
  row.MaybeNumber = 0;
  row.Ids = {INT64_MIN, 2};
  row.Single = {1, "one"};
  row.Parts = {{2, "two"}, {3, "three"}};
  row.State = Stage::Done;
  // One tick past a whole second, on a leap day, shows that the stored form keeps full precision.
  row.When = core::DateTime(core::DateTime(2024, 2, 29, 23, 59, 59).Ticks() + 1);
  row.Stamp =
      core::DateTimeOffset(core::DateTime(2024, 3, 1, 8, 0, 0), core::TimeSpan(0, 5, 45, 0));
  row.Span = core::TimeSpan(-1);
  // Marker is ignored by the mapping and left out of the row's comparison, so setting it does not
  // upset the equality below.
  row.Marker = core::Color::FromRgb(1, 2, 3);
  db_.InsertOrReplace(row);
  const auto stored = db_.Get<EveryKindRow>(row.Id);
  EXPECT_EQ(stored, row);
  EXPECT_EQ(stored.When.Kind(), core::DateTimeKind::Utc);
  EXPECT_FALSE(stored.MaybeWhen.has_value());

  row.MaybeNumber.reset();
  row.MaybeWhen = row.When;
  // The same key again replaces the row, so the table still holds exactly one, now with the two
  // optionals swapped between set and empty.
  db_.InsertOrReplace(row);
  EXPECT_EQ(db_.Table<EveryKindRow>().ToList(), std::vector<EveryKindRow>{row});
}

TEST_F(ConnectionTest, CreatesTablesOnceAndDropsThem) {
  db_.InsertOrReplace(Counter(1));
  db_.CreateTable<CounterRow>();
  EXPECT_EQ(CounterIds(), std::vector<int64_t>{1});
  std::vector<std::string> indexes;
  db_.Read(R"(SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?)",
           {std::string("Counter")},
           [&](const Statement& statement) { indexes.push_back(statement.Text(0)); });
  // The index name joins the table with the column name EventKey, not with the member name Key.
  EXPECT_EQ(indexes, std::vector<std::string>{"Counter_EventKey"});
  db_.DropTable<CounterRow>();
  // Dropping a table that is already gone is accepted; the read below is what must fail.
  db_.DropTable<CounterRow>();
  try {
    db_.Table<CounterRow>().ToList();
    FAIL();
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Kind(), SqlErrorKind::NoSuchTable) << error.what();
  }
}

TEST_F(ConnectionTest, RowOperationsReportTheRowsTheyTouch) {
  EXPECT_EQ(db_.InsertOrReplace(Counter(1, 5)), 1);
  // Replacing an existing row counts as 1, not as a removal plus an insertion.
  EXPECT_EQ(db_.InsertOrReplace(Counter(1, 6)), 1);
  EXPECT_EQ(db_.Get<CounterRow>(1).Number, 6);
  EXPECT_THROW(db_.Get<CounterRow>(2), core::KeyNotFoundError);

  auto changed = Counter(1, 7);
  changed.Note = "joined";
  EXPECT_EQ(db_.Update(changed), 1);
  EXPECT_EQ(db_.Get<CounterRow>(1).Number, 7);
  EXPECT_EQ(db_.Get<CounterRow>(1).Note, "");
  // Update never inserts: with no row of that key it reports 0.
  EXPECT_EQ(db_.Update(Counter(9)), 0);

  db_.InsertOrReplace(Counter(2));
  db_.InsertOrReplace(Counter(3));
  EXPECT_EQ(db_.Delete(Counter(1)), 1);
  EXPECT_EQ(db_.Delete(Counter(1)), 0);
  EXPECT_EQ(db_.DeleteByKey<CounterRow>(2), 1);
  EXPECT_EQ(db_.DeleteByKey<CounterRow>(2), 0);
  // Rows 1 and 2 are already gone, so only row 3 is left to count.
  EXPECT_EQ(db_.DeleteAll<CounterRow>(), 1);
  EXPECT_EQ(db_.DeleteAll<CounterRow>(), 0);
}

TEST_F(ConnectionTest, NumbersDeviceCreatedRows) {
  db_.CreateTable<LocalNote>();
  LocalNote first{0, "a"};
  LocalNote second{0, "b"};
  // Insert writes the number the database assigned back into the record, which is why it needs a
  // variable and not a temporary.
  db_.Insert(first);
  db_.Insert(second);
  EXPECT_EQ(first.Number, 1);
  EXPECT_EQ(second.Number, 2);
  EXPECT_EQ(db_.Get<LocalNote>(2).Text, "b");

  // A key kept out of JSON still has its column.
  db_.CreateTable<DeviceCounter>();
  DeviceCounter counter{0, 4};
  db_.Insert(counter);
  EXPECT_EQ(counter.Id, 1);
  EXPECT_EQ(db_.Get<DeviceCounter>(1).Number, 4);
}

TEST_F(ConnectionTest, TablesWithoutKeyAreReadAndWrittenButNotAddressedByKey) {
  db_.CreateTable<Unkeyed>();
  db_.InsertOrReplace(Unkeyed{"marker", 6});
  // Without a key there is nothing to conflict with, so the second write adds a row instead of
  // replacing the first.
  db_.InsertOrReplace(Unkeyed{"marker", 7});
  EXPECT_EQ(db_.Table<Unkeyed>().ToList().size(), 2u);
  EXPECT_THROW(db_.Get<Unkeyed>(1), core::InvalidOperationError);
}

TEST_F(ConnectionTest, AJoinReadsWholeRecordsOrSomeMembersFromTheirColumns) {
  db_.InsertOrReplace(Counter(1, 5, true, "k"));
  using Some = MemberColumns<CounterRow, &CounterRow::Key, &CounterRow::Number>;
  const auto& mapping = TableMapping<CounterRow>::Get();
  int rows = 0;
  // Selects two members from "c" followed by the whole record from "w". The readers go by
  // position, so the select list must keep the order in which they are called.
  db_.Read("SELECT " + Some::Sql("c") + ", " + mapping.Schema().ColumnsSql("w") +
               R"( FROM "Counter" "c" JOIN "Counter" "w" ON "w"."Id" = "c"."Id")",
           {}, [&](const Statement& statement) {
             ++rows;
             CounterRow some;
             some.Note = "kept";
             EXPECT_EQ(Some::Read(statement, some, 0), Some::Count);
             // Only Key and Number are filled: Flag stays false although the row holds true, and
             // Note keeps the text set beforehand.
             EXPECT_EQ(some, (CounterRow{0, 5, false, {}, "k", "kept"}));
             CounterRow whole;
             // Reading starts after the 2 partial columns and returns the next free position: 2 +
             // 5 stored columns = 7, as Note has none.
             EXPECT_EQ(mapping.ReadRow(statement, whole, Some::Count),
                       Some::Count + static_cast<int>(mapping.Schema().Columns().size()));
             EXPECT_EQ(whole, Counter(1, 5, true, "k"));
           });
  EXPECT_EQ(rows, 1);
  EXPECT_THROW((MemberColumns<CounterRow, &CounterRow::Note>::Sql("c")),
               core::InvalidOperationError);
}

TEST_F(ConnectionTest, ValuesNeverBecomeSql) {
  // Pasted into the statement, this text would close the string literal and drop the table. Bound
  // as a value, it is stored and matched character by character, through both == and In.
  const std::string hostile = "x'); DROP TABLE \"Counter\"; --";
  db_.InsertOrReplace(Counter(1, 0, false, hostile));
  const auto rows = db_.Table<CounterRow>().Where(Col(&CounterRow::Key) == hostile).ToList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Key, hostile);
  EXPECT_EQ(db_.Table<CounterRow>().Where(Col(&CounterRow::Key).In(std::vector{hostile})).Delete(),
            1);
  EXPECT_TRUE(CounterIds().empty());
}

TEST_F(ConnectionTest, StoredValuesThatDoNotFitTheirMemberFailTheRead) {
  // 4294967296 is 2^32, one more than 32 bits can hold. Plain narrowing would quietly give 0, so
  // the read has to fail instead.
  db_.Execute(R"(INSERT INTO "Counter" VALUES (1, 4294967296, 0, 0, NULL))");
  EXPECT_THROW(db_.Get<CounterRow>(1), core::OverflowError);
  // Made by hand with no constraint on Name, so that a NULL can be stored for a member that is not
  // optional.
  db_.Execute(R"(CREATE TABLE "Unkeyed" ("Name" TEXT, "Version" INTEGER))");
  db_.Execute(R"(INSERT INTO "Unkeyed" VALUES (NULL, 7))");
  try {
    db_.Table<Unkeyed>().ToList();
    FAIL();
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Kind(), SqlErrorKind::Mismatch) << error.what();
  }
}

TEST_F(ConnectionTest, ZerosAndEmptyTextsReadApartFromNull) {
  // Columns 0, 2, 3 and 4 hold the zero or empty form of a type and column 1 the NULL, so a reader
  // that tested the value instead of the column's type would confuse them.
  db_.Read("SELECT 0, NULL, 0.0, '', 0", {}, [](const Statement& row) {
    EXPECT_EQ(FromSql<std::optional<int32_t>>(row, 0), 0);
    EXPECT_EQ(FromSql<std::optional<int32_t>>(row, 1), std::nullopt);
    EXPECT_EQ(FromSql<std::optional<double>>(row, 2), 0.0);
    EXPECT_EQ(FromSql<std::optional<std::string>>(row, 3), "");
    EXPECT_EQ(FromSql<std::optional<bool>>(row, 4), false);
    EXPECT_EQ(FromSql<std::optional<core::DateTime>>(row, 1), std::nullopt);
    // A member that already holds a value takes a NULL as none and a zero as zero.
    std::optional<std::string> text = "held";
    ReadColumn(row, 1, text);
    EXPECT_EQ(text, std::nullopt);
    std::optional<int32_t> number = 7;
    ReadColumn(row, 0, number);
    EXPECT_EQ(number, 0);
    // A NULL where the member is not optional fails the read, whatever the member's kind.
    EXPECT_THROW(FromSql<int32_t>(row, 1), SqlError);
    EXPECT_THROW(FromSql<bool>(row, 1), SqlError);
    EXPECT_THROW(FromSql<double>(row, 1), SqlError);
    EXPECT_THROW(FromSql<core::DateTime>(row, 1), SqlError);
    EXPECT_THROW(FromSql<std::string>(row, 1), SqlError);
    EXPECT_EQ(FromSql<int32_t>(row, 0), 0);
  });
}

TEST(ConnectionOpenTest, TellsFailuresApart) {
  TempFolder folder;
  try {
    Connection db(folder.File("missing/data.db"));
    FAIL();
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Kind(), SqlErrorKind::IoError) << error.what();
  }

  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // connection opens the file.
  std::ofstream(folder.File("text.db"))
      << "This is not a database, but it is long enough to be read "
         "as a header of one, which it fails to be.";
  // Opening succeeds because SQLite does not examine the content until a statement needs it; the
  // failure appears at CreateTable.
  Connection notADatabase(folder.File("text.db"));
  try {
    notADatabase.CreateTable<Unkeyed>();
    FAIL();
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Kind(), SqlErrorKind::Corrupt) << error.what();
  }

  Connection holder(folder.File("shared.db"));
  holder.CreateTable<Unkeyed>();
  // A short lock wait of 20 ms keeps the expected Busy failure quick.
  Connection other(folder.File("shared.db"), OpenFlags::Default,
                   core::TimeSpan::FromMilliseconds(20));
  holder.Execute("BEGIN EXCLUSIVE");
  try {
    other.Table<Unkeyed>().ToList();
    FAIL();
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Kind(), SqlErrorKind::Busy) << error.what();
  }
  holder.Execute("COMMIT");
  // The same connection works again once the lock is released, so a Busy failure does not spoil
  // it.
  EXPECT_TRUE(other.Table<Unkeyed>().ToList().empty());
}

TEST(ConnectionOpenTest, WaitsForAnotherConnectionsWriteToEnd) {
  TempFolder folder;
  Connection holder(folder.File("shared.db"));
  holder.CreateTable<Unkeyed>();
  // Uses the default lock wait, which has to outlast the 200 ms the other connection keeps its
  // transaction open.
  Connection other(folder.File("shared.db"));
  holder.Execute("BEGIN EXCLUSIVE");
  holder.InsertOrReplace(Unkeyed{"marker", 7});
  // The holder is used by this thread alone until the join; the main thread meanwhile waits inside
  // its read.
  std::thread committer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    holder.Execute("COMMIT");
  });
  std::vector<Unkeyed> rows;
  EXPECT_NO_THROW(rows = other.Table<Unkeyed>().ToList());
  committer.join();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Version, 7);
}

TEST_F(ConnectionTest, AStatementTextHoldsExactlyOneStatement) {
  const char* refused[] = {
      R"(DELETE FROM "Counter"; DROP TABLE "Counter")",
      R"(SELECT 1;SELECT 2)",
      R"(-- nothing but a note)",
      "",
  };
  db_.InsertOrReplace(Counter(1));
  for (const char* sql : refused) {
    // Execute, Read and Change are checked separately so that none of the three ways in accepts
    // what the others refuse.
    EXPECT_THROW(db_.Execute(sql), SqlError) << sql;
    EXPECT_THROW(db_.Read(sql, {}, [](const Statement&) {}), SqlError) << sql;
    EXPECT_THROW(db_.Change(sql, std::vector<SqlValue>{}), SqlError) << sql;
  }
  // Nothing of a refused text ran.
  EXPECT_EQ(CounterIds(), std::vector<int64_t>{1});
  // A closing semicolon, white space or a note after the statement is no second statement.
  EXPECT_NO_THROW(db_.Execute(R"(DELETE FROM "Counter" WHERE "Id" = 9;  -- none)"));
}

}  // namespace
}  // namespace platform::sql::test
