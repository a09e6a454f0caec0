#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sql {

struct ColumnSpec {
  std::string Name;
  std::string_view Type;
  bool Nullable = false;
  bool PrimaryKey = false;
  bool AutoIncrement = false;
  bool Indexed = false;
};

// The SQL texts of one table. Identifiers come only from record descriptions and are quoted;
// every value goes through a parameter.
class TableSchema {
 public:
  TableSchema(std::string_view table, std::vector<ColumnSpec> columns);

  const std::string& Table() const { return table_; }
  const std::vector<ColumnSpec>& Columns() const { return columns_; }
  const std::optional<std::size_t>& Key() const { return key_; }
  bool HasAutoIncrementKey() const { return key_ && columns_[*key_].AutoIncrement; }
  // "Name" quoted for use in SQL.
  static std::string Quote(std::string_view identifier);

  const std::string& CreateSql() const { return create_; }
  const std::vector<std::string>& IndexSql() const { return indexes_; }
  const std::string& DropSql() const { return drop_; }
  // Every column, in column order.
  const std::string& SelectSql() const { return select_; }
  // The same columns as a select list of the table named by the alias: "e"."Key", ...
  std::string ColumnsSql(std::string_view alias) const;
  const std::string& InsertOrReplaceSql() const { return insertOrReplace_; }
  // Without an auto-increment key, which the database numbers.
  const std::string& InsertSql() const { return insert_; }
  const std::string& DeleteAllSql() const { return deleteAll_; }
  // Need a primary key; their texts are empty without one.
  const std::string& SelectByKeySql() const { return selectByKey_; }
  // The other columns first, the key last.
  const std::string& UpdateSql() const { return update_; }
  const std::string& DeleteByKeySql() const { return deleteByKey_; }

 private:
  std::string table_;
  std::vector<ColumnSpec> columns_;
  std::optional<std::size_t> key_;
  std::string create_;
  std::vector<std::string> indexes_;
  std::string drop_;
  std::string select_;
  std::string insertOrReplace_;
  std::string insert_;
  std::string deleteAll_;
  std::string selectByKey_;
  std::string update_;
  std::string deleteByKey_;
};

}  // namespace platform::sql
