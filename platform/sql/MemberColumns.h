#pragma once

#include <string>
#include <string_view>

#include "platform/sql/Column.h"
#include "platform/sql/ColumnValue.h"
#include "platform/sql/Statement.h"
#include "platform/sql/TableMapping.h"
#include "platform/sql/TableSchema.h"

namespace platform::sql {

// Some stored members of T as consecutive columns of a query's rows, for a query that needs only
// part of a record: their select list for a table alias, and a reader of those columns into a
// record, in the order given. A member without a column throws InvalidOperationError.
template <DescribedRecord T, auto... Members>
struct MemberColumns {
  static constexpr int Count = sizeof...(Members);

  // "a"."First", "a"."Second", ...
  static std::string Sql(std::string_view alias) {
    std::string sql;
    const std::string prefix = TableSchema::Quote(alias) + ".";
    ((sql += (sql.empty() ? "" : ", ") + prefix + Col(Members).Sql()), ...);
    return sql;
  }

  // Reads the members from the first column on; returns the column after them.
  static int Read(const Statement& statement, T& row, int first) {
    int column = first;
    (ReadColumn(statement, column++, row.*Members), ...);
    return column;
  }
};

}  // namespace platform::sql
