/*
 * Builds a table's SQL texts once, in the constructor, and keeps them for the getters; ColumnsSql
 * alone joins its text on each call. Column order ties the texts to the code that binds and reads:
 * placeholders and selected columns follow columns_, but an update takes the key last and the
 * plain insert leaves out a key the database numbers.
 */
#include "platform/sql/TableSchema.h"

#include "platform/core/Error.h"

namespace platform::sql {
namespace {

std::string JoinColumns(const std::vector<ColumnSpec>& columns, bool skipAutoKey,
                        std::string_view suffix = {}, std::string_view prefix = {}) {
  std::string text;
  for (const auto& column : columns) {
    if (skipAutoKey && column.AutoIncrement) continue;
    // Testing the text, not the index, keeps a skipped first column from leaving a leading comma.
    if (!text.empty()) text += ", ";
    text += prefix;
    text += TableSchema::Quote(column.Name);
    text += suffix;
  }
  return text;
}

std::string Placeholders(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += i == 0 ? "?" : ", ?";
  return text;
}

}  // namespace

std::string TableSchema::Quote(std::string_view identifier) {
  std::string quoted = "\"";
  for (const char c : identifier) {
    // An inner quote is doubled, so a"b becomes "a""b" and does not end the identifier early.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string TableSchema::ColumnsSql(std::string_view alias) const {
  return JoinColumns(columns_, false, {}, Quote(alias) + ".");
}

TableSchema::TableSchema(std::string_view table, std::vector<ColumnSpec> columns)
    : table_(table), columns_(std::move(columns)) {
  const std::string quoted = Quote(table_);
  std::string definitions;
  std::size_t insertCount = 0;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const ColumnSpec& column = columns_[i];
    if (column.PrimaryKey) key_ = i;
    // SQLite takes AUTOINCREMENT only on an INTEGER PRIMARY KEY, so any other use throws here,
    // before a statement is run.
    if (column.AutoIncrement && (!column.PrimaryKey || column.Type != "INTEGER")) {
      throw core::InvalidOperationError("Only an integer primary key of " + table_ +
                                        " can be numbered by the database.");
    }
    // Must count the same columns that JoinColumns lists with skipAutoKey, or insert_ would have
    // unequal numbers of names and placeholders.
    if (!column.AutoIncrement) ++insertCount;
    if (!definitions.empty()) definitions += ", ";
    definitions += Quote(column.Name) + " " + std::string(column.Type);
    if (column.PrimaryKey) definitions += " PRIMARY KEY";
    if (column.AutoIncrement) definitions += " AUTOINCREMENT";
    if (!column.Nullable) definitions += " NOT NULL";
    if (column.Indexed) {
      // Indexes share one namespace in a database, so the name includes the table: Name in Item
      // gives "Item_Name". On a clash IF NOT EXISTS would skip the second index.
      indexes_.push_back("CREATE INDEX IF NOT EXISTS " + Quote(table_ + "_" + column.Name) +
                         " ON " + quoted + " (" + Quote(column.Name) + ")");
    }
  }
  create_ = "CREATE TABLE IF NOT EXISTS " + quoted + " (" + definitions + ")";
  drop_ = "DROP TABLE IF EXISTS " + quoted;
  select_ = "SELECT " + JoinColumns(columns_, false) + " FROM " + quoted;
  insertOrReplace_ = "INSERT OR REPLACE INTO " + quoted + " (" + JoinColumns(columns_, false) +
                     ") VALUES (" + Placeholders(columns_.size()) + ")";
  insert_ = "INSERT INTO " + quoted + " (" + JoinColumns(columns_, true) + ") VALUES (" +
            Placeholders(insertCount) + ")";
  deleteAll_ = "DELETE FROM " + quoted;
  if (key_) {
    const std::string keyCondition = " WHERE " + Quote(columns_[*key_].Name) + " = ?";
    selectByKey_ = select_ + keyCondition;
    deleteByKey_ = deleteAll_ + keyCondition;
    std::string assignments;
    for (const auto& column : columns_) {
      if (column.PrimaryKey) continue;
      if (!assignments.empty()) assignments += ", ";
      assignments += Quote(column.Name) + " = ?";
    }
    // Id (key), Name and Size give SET "Name" = ?, "Size" = ? WHERE "Id" = ?, with the key as
    // parameter 3. A table with only a key has nothing to set, so its text stays empty.
    if (!assignments.empty()) update_ = "UPDATE " + quoted + " SET " + assignments + keyCondition;
  }
}

}  // namespace platform::sql
