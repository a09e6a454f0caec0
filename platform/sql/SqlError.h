#pragma once

#include <string>

#include "platform/core/Error.h"

namespace platform::sql {

// Kinds of failure a caller may want to tell apart.
enum class SqlErrorKind {
  NoSuchTable,
  // The file is not a database, or its contents are damaged.
  Corrupt,
  // Another connection holds the file.
  Busy,
  IoError,
  Constraint,
  // A stored value does not fit the member it is read into.
  Mismatch,
  Other,
};

// A failure reported by SQLite, with its extended result code and message.
class SqlError : public core::Error {
 public:
  SqlError(int resultCode, std::string message);

  int ResultCode() const { return resultCode_; }
  // The primary code (the low byte of the extended one).
  int PrimaryCode() const { return resultCode_ & 0xff; }
  SqlErrorKind Kind() const;

 private:
  int resultCode_;
};

}  // namespace platform::sql
