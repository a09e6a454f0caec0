#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/sql/Connection.h"

namespace velkaro {

// The app's one SQLite database. Its tables belong to one schema version: a file with another
// version, or none, has all its tables dropped and made again, so a schema change costs a full
// download but never a migration.
class LocalDatabase {
 public:
  static constexpr int32_t SchemaVersion = 7;
  static constexpr std::string_view MarkerName = "VelkaroLocalSchema";
  static constexpr std::string_view FolderPart1 = "Velkaro";
  static constexpr std::string_view FolderPart2 = "Database";
  static constexpr std::string_view FileName = "velkaro.db3";

  // The file below the device's documents folder.
  static std::filesystem::path DatabasePath();

  // Opens and checks DatabasePath() once per process and keeps the connection for the rest of
  // it; a second call is an InvalidOperationError. Its failure fails the launch.
  static void InitializeDatabase();

  // The connection every table operation of the app uses, from any thread.
  // InvalidOperationError before InitializeDatabase.
  static platform::sql::Connection& Connection();

  // Closes the connection, so that the next InitializeDatabase opens the file of the device folder
  // of that moment; for tests that launch the app more than once in one process. Nothing may use
  // the connection then.
  static void Reset();

  // Opens the file at path (made with its folders when missing) and makes its tables those of
  // the current schema. A marker that is missing, of another version or unreadable as a row
  // recreates the tables and removes LastSyncEntry; a file that is no database is deleted with
  // its journal and started afresh; a busy or failing file fails with its SqlError and drops
  // nothing.
  static std::unique_ptr<platform::sql::Connection> OpenChecked(const std::filesystem::path& path);
};

}  // namespace velkaro
