#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sqlite3.h>

#include "platform/sql/SqlValue.h"

namespace platform::sql {

// One prepared statement. Used only while its connection's lock is held.
class Statement {
 public:
  // The text must hold exactly one statement; anything but white space and notes after it, or no
  // statement at all, throws SqlError.
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1.
  void Bind(int index, const SqlValue& value);
  void BindAll(const std::vector<SqlValue>& values);
  // The binds a batch makes for every value of every row are defined here, so they inline.
  void BindNull(int index) { Check(sqlite3_bind_null(statement_, index)); }
  void BindInt64(int index, int64_t value) { Check(sqlite3_bind_int64(statement_, index, value)); }
  void BindDouble(int index, double value) { Check(sqlite3_bind_double(statement_, index, value)); }
  // The text is copied.
  void BindText(int index, std::string_view value);
  // The text is not copied: it must stay where it is, unchanged, until the statement is reset.
  void BindTextInPlace(int index, std::string_view value) {
    Check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_STATIC,
                              SQLITE_UTF8));
  }
  // True while a row is available; false when done. Failures throw SqlError.
  bool Step();
  // Makes the statement ready to run again, with its parameters cleared.
  void Reset();
  // Makes it ready to run again with its parameters as they are, for a run that binds them all
  // anew; a text bound in place must then stay until the next Reset.
  void Rewind();

  // Columns are numbered from 0. The reads a row makes for every column are defined here, so
  // they inline.
  bool IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
  int64_t Int64(int column) const { return sqlite3_column_int64(statement_, column); }
  double Double(int column) const { return sqlite3_column_double(statement_, column); }
  std::string Text(int column) const { return std::string(TextView(column)); }
  // Valid until the next Step or Reset.
  std::string_view TextView(int column) const { return TextIfAny(column).value_or(""); }
  // The same, or none for NULL: one look at the column where it holds a text.
  std::optional<std::string_view> TextIfAny(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) {
      if (IsNull(column)) return std::nullopt;
      return std::string_view();
    }
    return std::string_view(text,
                            static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }
  std::string_view ColumnName(int column) const;
  const std::string& Sql() const { return sql_; }

 private:
  void Check(int code) const {
    if (code != SQLITE_OK) Fail(code);
  }
  [[noreturn]] void Fail(int code) const;
  bool HoldsStatement(std::string_view sql) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string sql_;
};

}  // namespace platform::sql
