#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// SQLite's C interface as the hand-written sides hold it: a connection without SQLite's mutex, as
// the project's own connection is, and statements prepared once for every run, as the project's
// connection keeps its statements. A statement goes before its connection, so declare it after.
using RawDatabase = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using RawStatement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// flags: SQLite's open flags but the mutex's.
inline RawDatabase OpenRawDatabase(const std::filesystem::path& path, int flags) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  return {db, &sqlite3_close};
}

inline RawStatement PrepareRaw(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  return {statement, &sqlite3_finalize};
}
