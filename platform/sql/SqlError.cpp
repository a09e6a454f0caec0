/*
 * Carries SQLite's result code with its message and sorts the code into the kinds callers handle.
 */
#include "platform/sql/SqlError.h"

#include <sqlite3.h>

namespace platform::sql {

SqlError::SqlError(int resultCode, std::string message)
    : core::Error(std::move(message)), resultCode_(resultCode) {}

SqlErrorKind SqlError::Kind() const {
  // Switching on the primary code lets extended codes share a case: SQLITE_BUSY_SNAPSHOT is 517,
  // whose low byte is 5, SQLITE_BUSY.
  switch (PrimaryCode()) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return SqlErrorKind::Corrupt;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SqlErrorKind::Busy;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_READONLY:
      return SqlErrorKind::IoError;
    case SQLITE_CONSTRAINT:
      return SqlErrorKind::Constraint;
    case SQLITE_MISMATCH:
      return SqlErrorKind::Mismatch;
    case SQLITE_ERROR:
      // SQLite reports a missing table only through its message.
      if (Message().starts_with("no such table")) return SqlErrorKind::NoSuchTable;
      // Any other generic error, such as a syntax error, ends up as Other.
      break;
    default:
      break;
  }
  return SqlErrorKind::Other;
}

}  // namespace platform::sql
