/*
 * Wraps one SQLite statement from preparation to release. The constructor prepares the text, the
 * Bind methods fill its parameters, Step runs it row by row, and Reset or Rewind readies it for
 * another run. Failures to prepare, bind or step become an SqlError whose message carries the SQL
 * text.
 */
#include "platform/sql/Statement.h"

#include <sqlite3.h>

#include "platform/sql/SqlError.h"

namespace platform::sql {

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db), sql_(sql) {
  const char* tail = nullptr;
  const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, &tail);
  if (code != SQLITE_OK) Fail(code);
  if (statement_ == nullptr) {
    throw SqlError(SQLITE_MISUSE, "The text holds no statement (in: " + sql_ + ")");
  }
  // SQLite prepares the first statement alone; a second one would silently never run.
  const std::string_view rest = sql.substr(static_cast<std::size_t>(tail - sql.data()));
  if (HoldsStatement(rest)) {
    // A constructor that throws runs no destructor, so the statement is released here.
    sqlite3_finalize(statement_);
    throw SqlError(SQLITE_MISUSE, "The text holds more than one statement (in: " + sql_ + ")");
  }
}

// After "SELECT 1;" a rest of " -- note" prepares to a null statement and gives false, while " x"
// fails to prepare and gives true.
bool Statement::HoldsStatement(std::string_view sql) const {
  sqlite3_stmt* next = nullptr;
  const int code =
      sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &next, nullptr);
  sqlite3_finalize(next);
  // Text that does not even prepare is more than white space and notes.
  return code != SQLITE_OK || next != nullptr;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::Fail(int code) const {
  // The low byte of an extended code is its primary code: 2067 & 0xff is 19, so a unique violation
  // reported as 19 is thrown as 2067. If the bytes differ, the given code stands.
  const int extended = sqlite3_extended_errcode(db_);
  throw SqlError((extended & 0xff) == (code & 0xff) ? extended : code,
                 std::string(sqlite3_errmsg(db_)) + " (in: " + sql_ + ")");
}

void Statement::Bind(int index, const SqlValue& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) {
    BindInt64(index, *number);
  } else if (const auto* real = std::get_if<double>(&value)) {
    BindDouble(index, *real);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    BindText(index, *text);
  } else {
    BindNull(index);
  }
}

void Statement::BindText(int index, std::string_view value) {
  const int code = sqlite3_bind_text64(statement_, index, value.data(), value.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK) Fail(code);
}

void Statement::BindAll(const std::vector<SqlValue>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) Bind(static_cast<int>(i + 1), values[i]);
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // The message is taken before the reset, as a further call on the connection may replace it.
  SqlError error(code, std::string(sqlite3_errmsg(db_)) + " (in: " + sql_ + ")");
  // A failed step leaves the statement to be reset before its next use.
  sqlite3_reset(statement_);
  throw error;
}

void Statement::Reset() {
  // sqlite3_reset keeps the bindings, so they are cleared separately. Its result repeats a failure
  // of the last step, which Step has already thrown.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void Statement::Rewind() { sqlite3_reset(statement_); }

std::string_view Statement::ColumnName(int column) const {
  // SQLite gives null for a column out of range, and a string_view must not be built from null.
  const char* name = sqlite3_column_name(statement_, column);
  return name == nullptr ? std::string_view() : std::string_view(name);
}

}  // namespace platform::sql
