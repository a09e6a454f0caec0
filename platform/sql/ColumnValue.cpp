/*
 * Holds the serializer shared by all JSON text columns and the two throwing ends of column reads,
 * kept out of the header's templates.
 */
#include "platform/sql/ColumnValue.h"

#include <sqlite3.h>

#include "platform/core/Error.h"
#include "platform/sql/SqlError.h"

namespace platform::sql {

const json::JsonSerializer& ColumnJson() {
  static const json::JsonSerializer serializer;
  return serializer;
}

// The mismatch code makes SqlError::Kind() report Mismatch, though SQLite itself raised no error
// here.
void ThrowNullColumn(const Statement& statement, int column) {
  throw SqlError(SQLITE_MISMATCH, "NULL in column " + std::string(statement.ColumnName(column)) +
                                      " for a member that is not optional (in: " + statement.Sql() +
                                      ")");
}

void ThrowColumnOverflow(const Statement& statement, int column) {
  throw core::OverflowError("The value of column " + std::string(statement.ColumnName(column)) +
                            " does not fit its member (in: " + statement.Sql() + ")");
}

}  // namespace platform::sql
