#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/TimeSpan.h"
#include "platform/sql/OpenFlags.h"
#include "platform/sql/SqlValue.h"
#include "platform/sql/Statement.h"
#include "platform/sql/TableMapping.h"

struct sqlite3;

namespace platform::sql {

template <DescribedRecord T>
class TableQuery;

// One connection to an SQLite file, shared by every thread of the program.
//
// A recursive lock is held for every statement and for the whole of RunInTransaction, so another
// thread's statements wait for a transaction to end instead of landing inside it; transactions
// started inside a transaction are savepoints. As that lock keeps threads apart, the connection
// is opened without SQLite's own lock on every call unless the flags ask for it. Values only ever
// reach SQL as bound parameters. Failures throw SqlError.
//
// Other connections to the same file (another store, the program's background work) are waited
// for up to the busy time-out before a statement fails as busy.
//
// A file opened for writing is its owner's alone (mode 0600): created so, or narrowed to it when
// an older one was not; SQLite gives its journals the mode of the file.
class Connection {
 public:
  static constexpr core::TimeSpan DefaultBusyTimeout =
      core::TimeSpan::FromTicks(5 * core::TimeSpan::TicksPerSecond);

  explicit Connection(const std::string& path, int flags = OpenFlags::Default,
                      core::TimeSpan busyTimeout = DefaultBusyTimeout);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& Path() const { return path_; }

  // Creates T's table and its indexes unless they exist.
  template <DescribedRecord T>
  void CreateTable() {
    const TableSchema& schema = TableMapping<T>::Get().Schema();
    std::lock_guard lock(mutex_);
    Execute(schema.CreateSql());
    for (const auto& index : schema.IndexSql()) Execute(index);
  }

  template <DescribedRecord T>
  void DropTable() {
    Execute(TableMapping<T>::Get().Schema().DropSql());
  }

  // A query over T's table; defined in TableQuery.h.
  template <DescribedRecord T>
  TableQuery<T> Table();

  // The row with that primary key; KeyNotFoundError when there is none.
  template <DescribedRecord T, class K>
  T Get(const K& key) {
    const auto& mapping = TableMapping<T>::Get();
    RequireKey(mapping.Schema());
    std::optional<T> row;
    Read(mapping.Schema().SelectByKeySql(), {ToSql(key)},
         [&](const Statement& statement) { mapping.ReadRow(statement, row.emplace()); });
    if (!row) {
      throw core::KeyNotFoundError("No row of " + mapping.Schema().Table() +
                                   " has that primary key.");
    }
    return std::move(*row);
  }

  // Replaces the row with the same primary key, or adds it. Returns the number of rows written.
  template <DescribedRecord T>
  int InsertOrReplace(const T& row) {
    const auto& mapping = TableMapping<T>::Get();
    return Change(mapping.Schema().InsertOrReplaceSql(),
                  [&](Statement& statement) { mapping.BindRow(statement, row, false); });
  }

  // Adds the row; an auto-increment key receives the number the database gave it.
  template <DescribedRecord T>
  int Insert(T& row) {
    const auto& mapping = TableMapping<T>::Get();
    std::lock_guard lock(mutex_);
    const int count = Change(mapping.Schema().InsertSql(),
                             [&](Statement& statement) { mapping.BindRow(statement, row, true); });
    if (mapping.Schema().HasAutoIncrementKey()) mapping.SetAutoKey(row, LastInsertRowId());
    return count;
  }

  // Writes the stored members of the row with the same primary key; returns the rows changed.
  template <DescribedRecord T>
  int Update(const T& row) {
    const auto& mapping = TableMapping<T>::Get();
    RequireKey(mapping.Schema());
    return Change(mapping.Schema().UpdateSql(),
                  [&](Statement& statement) { mapping.BindUpdate(statement, row); });
  }

  // Deletes the row with the row's primary key; returns the rows deleted, 0 when none matched.
  template <DescribedRecord T>
  int Delete(const T& row) {
    const auto& mapping = TableMapping<T>::Get();
    RequireKey(mapping.Schema());
    return Change(mapping.Schema().DeleteByKeySql(),
                  [&](Statement& statement) { mapping.BindKey(statement, 1, row); });
  }

  template <DescribedRecord T, class K>
  int DeleteByKey(const K& key) {
    const auto& mapping = TableMapping<T>::Get();
    RequireKey(mapping.Schema());
    return Change(mapping.Schema().DeleteByKeySql(),
                  [&](Statement& statement) { statement.Bind(1, ToSql(key)); });
  }

  template <DescribedRecord T>
  int DeleteAll() {
    return Change(TableMapping<T>::Get().Schema().DeleteAllSql(), std::vector<SqlValue>{});
  }

  // Inserts every row with one prepared statement inside its own (nested) transaction: all rows
  // or none. Auto-increment keys are numbered by the database and not written back.
  template <DescribedRecord T>
  int InsertAll(const std::vector<T>& rows) {
    const auto& mapping = TableMapping<T>::Get();
    return Batch(
        mapping.Schema().InsertSql(), rows.size(),
        [&](Statement& statement, std::size_t i) { mapping.BindRow(statement, rows[i], true); });
  }

  // Inserts or replaces every row with one prepared statement inside its own (nested)
  // transaction: all rows or none. Of rows with the same primary key the last one stays.
  template <DescribedRecord T>
  int InsertOrReplaceAll(const std::vector<T>& rows) {
    const auto& mapping = TableMapping<T>::Get();
    return Batch(
        mapping.Schema().InsertOrReplaceSql(), rows.size(),
        [&](Statement& statement, std::size_t i) { mapping.BindRow(statement, rows[i], false); });
  }

  // Updates every row inside its own (nested) transaction: all rows or none.
  template <DescribedRecord T>
  int UpdateAll(const std::vector<T>& rows) {
    const auto& mapping = TableMapping<T>::Get();
    RequireKey(mapping.Schema());
    return Batch(
        mapping.Schema().UpdateSql(), rows.size(),
        [&](Statement& statement, std::size_t i) { mapping.BindUpdate(statement, rows[i]); });
  }

  // Commits when fn returns; rolls back everything fn did and rethrows when it throws. Inside
  // another transaction of this connection it is a savepoint of that transaction.
  void RunInTransaction(const std::function<void()>& fn);

  // A statement without values, such as a schema change.
  void Execute(std::string_view sql);
  // Runs a statement with its values and calls onRow(const Statement&) for each row, the lock
  // held throughout.
  template <class OnRow>
  void Read(std::string_view sql, const std::vector<SqlValue>& args, OnRow&& onRow) {
    std::lock_guard lock(mutex_);
    Lease statement = Prepare(sql);
    statement->BindAll(args);
    while (statement->Step()) onRow(std::as_const(*statement));
  }
  // Runs a statement with its values; returns the rows it changed.
  int Change(std::string_view sql, const std::vector<SqlValue>& args);
  int Change(std::string_view sql, const std::function<void(Statement&)>& bind);

 private:
  // A prepared statement lent out of the cache for one use.
  class Lease {
   public:
    Lease(Connection& owner, std::string sql, std::unique_ptr<Statement> statement)
        : owner_(owner), sql_(std::move(sql)), statement_(std::move(statement)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    Statement& operator*() const { return *statement_; }
    Statement* operator->() const { return statement_.get(); }

   private:
    Connection& owner_;
    std::string sql_;
    std::unique_ptr<Statement> statement_;
  };

  Lease Prepare(std::string_view sql);
  int64_t LastInsertRowId() const;
  int Changes() const;
  void RequireKey(const TableSchema& schema) const;
  // Runs the statement once per row, bindRow(statement, i) binding row i, in one nested
  // transaction; a template, so that binding a row is no call through a type-erased function.
  template <class BindRow>
  int Batch(std::string_view sql, std::size_t count, const BindRow& bindRow) {
    int total = 0;
    RunInTransaction([&] {
      Lease statement = Prepare(sql);
      // Each row binds every parameter anew; the lease clears the last row's when it ends.
      for (std::size_t i = 0; i < count; ++i) {
        bindRow(*statement, i);
        while (statement->Step()) {
        }
        total += Changes();
        statement->Rewind();
      }
    });
    return total;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  std::recursive_mutex mutex_;
  int transactionDepth_ = 0;
  std::map<std::string, std::vector<std::unique_ptr<Statement>>, std::less<>> statements_;
};

}  // namespace platform::sql

#include "platform/sql/TableQuery.h"
