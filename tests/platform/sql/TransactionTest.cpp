/*
 * Exercises transactions on one connection: work is kept when the callback returns and undone when
 * it throws, and bulk writes apply to all their rows or to none. A call nested in a transaction
 * acts as a savepoint, so an error caught inside undoes just the inner work. The threaded tests
 * share db_ and check that a statement from another thread stays outside a running transaction.
 * What survived is read back as sorted ids or by key.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "SqlTestRecords.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlError.h"

namespace platform::sql::test {
namespace {

class TransactionTest : public ::testing::Test {
 protected:
  TransactionTest() : db_(folder_.File("tx.db")) { db_.CreateTable<CounterRow>(); }

  static CounterRow Row(int64_t id, int32_t number = 0) { return {id, number, false, {}, {}, {}}; }

  // Sorted by id, so the result does not depend on the order in which rows, or threads, were
  // written.
  std::vector<int64_t> Ids() {
    std::vector<int64_t> ids;
    for (const auto& row : db_.Table<CounterRow>().OrderBy(Col(&CounterRow::Id)).ToList()) {
      ids.push_back(row.Id);
    }
    return ids;
  }

  TempFolder folder_;
  Connection db_;
};

TEST_F(TransactionTest, CommitsOnReturnAndRollsBackOnThrow) {
  db_.RunInTransaction([&] { db_.InsertOrReplace(Row(1)); });
  // The callback both adds row 2 and deletes row 1 before it throws. Finding exactly row 1
  // afterwards shows that both changes were undone, and the exception reaches the caller with its
  // own type.
  EXPECT_THROW(db_.RunInTransaction([&] {
    db_.InsertOrReplace(Row(2));
    db_.DeleteByKey<CounterRow>(1);
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ(Ids(), std::vector<int64_t>{1});
}

TEST_F(TransactionTest, BulkInsertAndUpdateAreAllOrNothing) {
  EXPECT_EQ(db_.InsertAll(std::vector{Row(1), Row(2), Row(3)}), 3);
  // Row 2 already exists, so the insert fails on its third row, after 4 and 5 went in. Those two
  // must disappear again.
  EXPECT_THROW(db_.InsertAll(std::vector{Row(4), Row(5), Row(2)}), SqlError);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3}));

  EXPECT_EQ(db_.UpdateAll(std::vector{Row(1, 10), Row(2, 20)}), 2);
  EXPECT_EQ(db_.Get<CounterRow>(2).Number, 20);
  // A row whose update breaks a constraint undoes the rows before it.
  db_.Execute(R"(CREATE TRIGGER "NoNegative" BEFORE UPDATE ON "Counter" WHEN NEW."Number" < 0
                 BEGIN SELECT RAISE(ABORT, 'negative'); END)");
  // Row 1 is changed to 11 before row 3 trips the trigger, so reading 10 below proves the earlier
  // update was undone.
  EXPECT_THROW(db_.UpdateAll(std::vector{Row(1, 11), Row(3, -1)}), SqlError);
  EXPECT_EQ(db_.Get<CounterRow>(1).Number, 10);
}

TEST_F(TransactionTest, BulkReplaceKeepsTheLastRowOfAKeyAndIsAllOrNothing) {
  db_.InsertAll(std::vector{Row(1, 10), Row(2, 20)});
  // The returned count is of rows passed in, not of distinct keys: 3, although there are only keys
  // 2 and 3. Of the two rows with key 3 the later one stays, with Number 31.
  EXPECT_EQ(db_.InsertOrReplaceAll(std::vector{Row(2, 21), Row(3, 30), Row(3, 31)}), 3);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(db_.Get<CounterRow>(2).Number, 21);
  EXPECT_EQ(db_.Get<CounterRow>(3).Number, 31);

  db_.Execute(R"(CREATE TRIGGER "NoNegative" BEFORE INSERT ON "Counter" WHEN NEW."Number" < 0
                 BEGIN SELECT RAISE(ABORT, 'negative'); END)");
  // Row 1 is replaced and row 4 is added before row 5 fails. Afterwards row 1 must hold 10 again
  // and row 4 must be absent.
  EXPECT_THROW(db_.InsertOrReplaceAll(std::vector{Row(1, 11), Row(4, 40), Row(5, -1)}), SqlError);
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(db_.Get<CounterRow>(1).Number, 10);
}

TEST_F(TransactionTest, AFailingNestedBulkWriteFailsTheWholeTransaction) {
  EXPECT_THROW(db_.RunInTransaction([&] {
    db_.InsertOrReplace(Row(1));
    // The repeated key makes the bulk insert throw. Nothing inside the callback catches it, so the
    // outer transaction fails as well and row 1 is lost too.
    db_.InsertAll(std::vector{Row(2), Row(2)});
  }),
               SqlError);
  EXPECT_TRUE(Ids().empty());
}

TEST_F(TransactionTest, ANestedFailureCaughtInsideUndoesOnlyItsSavepoint) {
  db_.RunInTransaction([&] {
    db_.InsertOrReplace(Row(1));
    // Row 2 goes in, then row 1 collides. As the error is caught here, the outer transaction
    // carries on with row 1 intact, row 2 undone and row 3 still to come.
    EXPECT_THROW(db_.InsertAll(std::vector{Row(2), Row(1)}), SqlError);
    db_.RunInTransaction([&] { db_.InsertOrReplace(Row(3)); });
  });
  EXPECT_EQ(Ids(), (std::vector<int64_t>{1, 3}));
}

TEST_F(TransactionTest, AnotherThreadsStatementWaitsForTheTransaction) {
  std::atomic<bool> otherStarted = false;
  std::atomic<bool> otherFinished = false;
  // Declared outside the callback so that it can still be joined once the exception has left the
  // transaction.
  std::thread other;
  EXPECT_THROW(db_.RunInTransaction([&] {
    db_.InsertOrReplace(Row(1));
    other = std::thread([&] {
      otherStarted = true;
      db_.InsertOrReplace(Row(2));
      otherFinished = true;
    });
    while (!otherStarted) std::this_thread::yield();
    // The loop above shows only that the thread has started. The pause gives its insert time to
    // finish if nothing holds it back, so that the next check can fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(otherFinished);
    throw std::runtime_error("undo");
  }),
               std::runtime_error);
  // Joining inside the callback would deadlock, since the other thread's insert waits for the
  // transaction to end.
  other.join();
  // The other thread's row was written after the rollback, not inside the transaction.
  EXPECT_EQ(Ids(), std::vector<int64_t>{2});
}

TEST_F(TransactionTest, TransactionsOnSeveralThreadsNeverFailToBegin) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        // Thread t writes ids t * 100 to t * 100 + 24. The ranges do not overlap, so four threads
        // leave 100 distinct rows.
        db_.RunInTransaction([&] { db_.InsertOrReplace(Row(t * 100 + i)); });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(Ids().size(), 100u);
}

// The connection's own lock is all that keeps threads apart: reads on several threads while
// another writes see whole rows and whole transactions.
TEST_F(TransactionTest, ReadsOnSeveralThreadsWhileOneWritesSeeWholeTransactions) {
  std::atomic<bool> writing = true;
  std::atomic<int> torn = 0;
  std::thread writer([&] {
    for (int32_t round = 1; round <= 40; ++round) {
      db_.RunInTransaction([&] {
        for (int64_t id = 1; id <= 5; ++id) {
          // Number and Key both carry the round. A mismatch within a row shows a half-written row,
          // and a difference between rows shows a half-applied transaction.
          CounterRow row = Row(id, round);
          row.Key = "round " + std::to_string(round);
          db_.InsertOrReplace(row);
        }
      });
    }
    writing = false;
  });
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (writing) {
        // Can be empty before the first commit. The loop below then does not run, and front() is
        // not called on an empty list.
        const auto rows = db_.Table<CounterRow>().ToList();
        for (const auto& row : rows) {
          if (row.Number != rows.front().Number ||
              row.Key != "round " + std::to_string(row.Number)) {
            ++torn;
          }
        }
      }
    });
  }
  // The writer is joined first because the readers loop until it clears the flag.
  writer.join();
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(db_.Get<CounterRow>(int64_t{3}).Number, 40);
}

}  // namespace
}  // namespace platform::sql::test
