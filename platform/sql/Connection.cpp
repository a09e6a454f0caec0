#include "platform/sql/Connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "platform/sql/SqlError.h"

namespace platform::sql {
namespace {

// An in-memory or temporary database, or a URI, names no file of its own to guard.
bool NamesAFile(const std::string& path) {
  return !path.empty() && path != ":memory:" && !path.starts_with("file:");
}

// SQLite would create the file readable by everyone the umask allows.
void PrepareOwnFile(const std::string& path, int flags) {
  if (!NamesAFile(path) || (flags & SQLITE_OPEN_READWRITE) == 0) return;
  if ((flags & SQLITE_OPEN_CREATE) != 0) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
  }
  // A file of another owner, or none, stays as it is; the open then tells what is wrong.
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
    ::chmod(path.c_str(), status.st_mode & 0700);
  }
}

}  // namespace

Connection::Lease::~Lease() {
  statement_->Reset();
  owner_.statements_[sql_].push_back(std::move(statement_));
}

Connection::Connection(const std::string& path, int flags, core::TimeSpan busyTimeout)
    : path_(path) {
  PrepareOwnFile(path, flags);
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    SqlError error(db_ != nullptr ? sqlite3_extended_errcode(db_) : code,
                   std::string(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) +
                       " (opening " + path + ")");
    sqlite3_close_v2(db_);
    throw error;
  }
  sqlite3_extended_result_codes(db_, 1);
  const int64_t busyMilliseconds = busyTimeout.Ticks() / core::TimeSpan::TicksPerMillisecond;
  sqlite3_busy_timeout(db_, static_cast<int>(std::clamp<int64_t>(busyMilliseconds, 0,
                                                                 std::numeric_limits<int>::max())));
}

Connection::~Connection() {
  statements_.clear();
  sqlite3_close_v2(db_);
}

Connection::Lease Connection::Prepare(std::string_view sql) {
  // A statement still in use (a read whose row callback queries again) is not lent twice.
  auto found = statements_.find(sql);
  if (found != statements_.end() && !found->second.empty()) {
    auto statement = std::move(found->second.back());
    found->second.pop_back();
    return Lease(*this, std::string(sql), std::move(statement));
  }
  return Lease(*this, std::string(sql), std::make_unique<Statement>(db_, sql));
}

void Connection::Execute(std::string_view sql) {
  std::lock_guard lock(mutex_);
  Statement statement(db_, sql);
  while (statement.Step()) {
  }
}

int Connection::Change(std::string_view sql, const std::vector<SqlValue>& args) {
  return Change(sql, [&](Statement& statement) { statement.BindAll(args); });
}

int Connection::Change(std::string_view sql, const std::function<void(Statement&)>& bind) {
  std::lock_guard lock(mutex_);
  Lease statement = Prepare(sql);
  if (bind) bind(*statement);
  while (statement->Step()) {
  }
  return Changes();
}

void Connection::RunInTransaction(const std::function<void()>& fn) {
  std::lock_guard lock(mutex_);
  const int level = transactionDepth_;
  const std::string savepoint = "level" + std::to_string(level);
  Execute(level == 0 ? "BEGIN" : "SAVEPOINT " + savepoint);
  ++transactionDepth_;
  try {
    fn();
    --transactionDepth_;
    Execute(level == 0 ? "COMMIT" : "RELEASE " + savepoint);
  } catch (...) {
    if (transactionDepth_ > level) --transactionDepth_;
    try {
      if (level == 0) {
        // SQLite may already have rolled back after some failures; then there is nothing left.
        if (sqlite3_get_autocommit(db_) == 0) Execute("ROLLBACK");
      } else {
        Execute("ROLLBACK TO " + savepoint);
        Execute("RELEASE " + savepoint);
      }
    } catch (const SqlError&) {
      // The caller learns of the failure that started the rollback.
    }
    throw;
  }
}

int64_t Connection::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int Connection::Changes() const { return sqlite3_changes(db_); }

void Connection::RequireKey(const TableSchema& schema) const {
  if (!schema.Key()) {
    throw core::InvalidOperationError("Table " + schema.Table() + " has no primary key.");
  }
}

}  // namespace platform::sql
