#include "server/database/LocalDatabase.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <boost/mp11/algorithm.hpp>
#include <mutex>
#include <string>
#include <type_traits>

#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/core/PrivateFolders.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/locator/Locator.h"
#include "platform/sql/SqlError.h"
#include "server/database/LastSyncEntry.h"
#include "server/database/LocalDataTables.h"
#include "server/database/SchemaMarker.h"
#include "settings/AppObjectCache.h"

namespace velkaro {
namespace {

using platform::sql::SqlError;
using platform::sql::SqlErrorKind;

// The marker first, then the data tables, for dropping and creating alike.
using AllTables = boost::mp11::mp_push_front<LocalDataTables, SchemaMarker>;

template <class Fn>
void ForEachTable(Fn fn) {
  boost::mp11::mp_for_each<boost::mp11::mp_transform<std::type_identity, AllTables>>(fn);
}

std::shared_ptr<platform::locator::Logger> LocalDatabaseLog() {
  return platform::locator::Locator::Current().GetLogger<LocalDatabase>();
}

// A missing marker table reads as no marker: it is made with the others, in their one commit,
// so a first launch does not write to storage twice.
bool HasCurrentMarker(platform::sql::Connection& connection) {
  const auto rows = connection.Table<SchemaMarker>().ToList();
  return std::any_of(rows.begin(), rows.end(), [](const SchemaMarker& row) {
    return row.Name == LocalDatabase::MarkerName && row.Version == LocalDatabase::SchemaVersion;
  });
}

// A marker table without the marker's columns is one that does not map, like a row that does
// not fit its members.
bool CountsAsMissingMarker(const SqlError& error) {
  return error.Kind() == SqlErrorKind::NoSuchTable || error.Kind() == SqlErrorKind::Mismatch ||
         (error.Kind() == SqlErrorKind::Other && error.Message().starts_with("no such column"));
}

void RemoveDatabaseFiles(const std::filesystem::path& path) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::path file = path;
    file += suffix;
    std::filesystem::remove(file);
  }
}

// On storage before the new schema is committed: a process ending between the two must not leave
// the new, empty tables with the old start date, whose synchronisation would only add changes.
// Whether it is gone; the launch goes on either way.
bool ForgetLastSync() {
  try {
    auto& store = AppObjectCache::UserAccount();
    platform::async::Wait(store.Invalidate(std::string(LastSyncEntry::Key)));
    platform::async::Wait(store.Flush());
    return true;
  } catch (const std::exception& error) {
    LocalDatabaseLog()->Warn(error,
                             "The start date of the synchronisation could not be forgotten.");
    return false;
  }
}

std::atomic<platform::sql::Connection*>& Shared() {
  // Open for the life of the process: pool threads may still use it while the process ends.
  static std::atomic<platform::sql::Connection*> connection{nullptr};
  return connection;
}

std::mutex& InitializationMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::filesystem::path LocalDatabase::DatabasePath() {
  return platform::ios::DeviceFolders::Documents() /
         (std::filesystem::path(FolderPart1) / FolderPart2) / FileName;
}

void LocalDatabase::InitializeDatabase() {
  std::lock_guard lock(InitializationMutex());
  if (Shared().load() != nullptr) {
    throw platform::core::InvalidOperationError("The local database is initialised already.");
  }
  Shared().store(OpenChecked(DatabasePath()).release());
}

platform::sql::Connection& LocalDatabase::Connection() {
  platform::sql::Connection* connection = Shared().load();
  if (connection == nullptr) {
    throw platform::core::InvalidOperationError("The local database is not initialised yet.");
  }
  return *connection;
}

void LocalDatabase::Reset() {
  std::lock_guard lock(InitializationMutex());
  delete Shared().exchange(nullptr);
}

std::unique_ptr<platform::sql::Connection> LocalDatabase::OpenChecked(
    const std::filesystem::path& path) {
  LocalDatabaseLog()->Info("Opening the local database.");
  platform::core::CreatePrivateFolders(path.parent_path());
  auto connection = std::make_unique<platform::sql::Connection>(path.string());
  bool current = false;
  try {
    current = HasCurrentMarker(*connection);
  } catch (const SqlError& error) {
    if (error.Kind() == SqlErrorKind::Corrupt) {
      LocalDatabaseLog()->Warn(error, "The local database file is damaged; it is started afresh.");
      connection.reset();
      RemoveDatabaseFiles(path);
      connection = std::make_unique<platform::sql::Connection>(path.string());
    } else if (!CountsAsMissingMarker(error)) {
      throw;
    }
  }
  // Without the marker the next launch makes the tables again and tries once more.
  bool marked = true;
  if (!current) {
    LocalDatabaseLog()->Info("The local tables belong to another schema; they are made again.");
    marked = ForgetLastSync();
  }
  LocalDatabaseLog()->Info("Creating the local tables.");
  // One commit for the whole schema: a first launch waits for one write to storage, not one per
  // table.
  connection->RunInTransaction([&] {
    if (!current) {
      ForEachTable([&](auto type) { connection->DropTable<typename decltype(type)::type>(); });
    }
    ForEachTable([&](auto type) { connection->CreateTable<typename decltype(type)::type>(); });
    if (marked) connection->InsertOrReplace(SchemaMarker{std::string(MarkerName), SchemaVersion});
  });
  LocalDatabaseLog()->Info(fmt::format("The local database has schema version {}.", SchemaVersion));
  return connection;
}

}  // namespace velkaro
