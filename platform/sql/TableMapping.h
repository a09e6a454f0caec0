#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "platform/core/TypeTraits.h"
#include "platform/json/RecordInfo.h"
#include "platform/sql/ColumnValue.h"
#include "platform/sql/Statement.h"
#include "platform/sql/TableSchema.h"

namespace platform::sql {

using json::DescribedRecord;

// A record type's table: one column per described member that is neither ignored nor kept out
// of the table, named after the member unless its settings name the column.
template <DescribedRecord T>
class TableMapping {
 public:
  static const TableMapping& Get() {
    static const TableMapping mapping;
    return mapping;
  }

  const TableSchema& Schema() const { return schema_; }

  // Binds the stored members from parameter 1 on, in column order; skipAutoKey leaves out a key
  // the database numbers.
  void BindRow(Statement& statement, const T& row, bool skipAutoKey) const {
    int index = 1;
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      if (!IsStored(info) || (skipAutoKey && info.Options.AutoIncrement)) return;
      BindColumn(statement, index++, row.*member.pointer);
    });
  }

  // Binds the columns other than the key, then the key: the parameters of UpdateSql.
  void BindUpdate(Statement& statement, const T& row) const {
    int index = 1;
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      if (!IsStored(info) || info.Options.PrimaryKey) return;
      BindColumn(statement, index++, row.*member.pointer);
    });
    BindKey(statement, static_cast<int>(schema_.Columns().size()), row);
  }

  void BindKey(Statement& statement, int index, const T& row) const {
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      if (info.Options.PrimaryKey) BindColumn(statement, index, row.*member.pointer);
    });
  }

  // The row the statement stands on, read from columns in SelectSql's order.
  T ReadRow(const Statement& statement) const {
    T row{};
    ReadRow(statement, row);
    return row;
  }

  // The same, read into a row that holds the members' initial values, from the first column
  // on (the row of a join holds several tables' columns); returns the column after them.
  int ReadRow(const Statement& statement, T& row, int first = 0) const {
    int column = first;
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      if (IsStored(info)) ReadColumn(statement, column++, row.*member.pointer);
    });
    return column;
  }

  // Stores the number the database gave a new row in its auto-increment key.
  void SetAutoKey(T& row, int64_t number) const {
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      using M = std::remove_cvref_t<decltype(row.*member.pointer)>;
      if constexpr (std::is_integral_v<M>) {
        if (info.Options.AutoIncrement) row.*member.pointer = static_cast<M>(number);
      }
    });
  }

  static bool IsStored(const json::MemberInfo& info) {
    return !info.Options.Ignored && !info.Options.NotStored;
  }

 private:
  TableMapping() : schema_(json::RecordInfo::Of<T>().Table(), Columns()) {}

  static std::vector<ColumnSpec> Columns() {
    std::vector<ColumnSpec> columns;
    json::ForEachMember<T>([&](auto member, const json::MemberInfo& info) {
      if (!IsStored(info)) return;
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*member.pointer)>;
      columns.push_back(ColumnSpec{info.Column, ColumnType<M>(), core::OptionalOf<M>::value,
                                   info.Options.PrimaryKey, info.Options.AutoIncrement,
                                   info.Options.Indexed});
    });
    return columns;
  }

  TableSchema schema_;
};

}  // namespace platform::sql
