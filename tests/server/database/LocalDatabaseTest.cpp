/*
 * Checks what opening the local database does with the file it finds: one of the current schema is
 * kept, a locked one makes the open throw, and the others are made again. The start date lives in
 * the user account cache and not in the database, so the tests follow both: tables made again must
 * not keep an old date. A list of start files drives the main test, and separate tests cover the
 * marker row, a date that cannot be removed and the shared connection. The cache outlives a single
 * test, so a test that checks the date first stores one.
 */
#include "server/database/LocalDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "platform/async/Wait.h"
#include "platform/cache/CacheOperation.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/DateTime.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/TableQuery.h"
#include "server/database/LastSyncEntry.h"
#include "server/database/SchemaMarker.h"
#include "server/records/MainEntityRecord.h"
#include "settings/AppObjectCache.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro {
namespace {

using platform::sql::Connection;

// GoogleTest owns the environment; the variable is there so that the registration runs during
// static initialisation, before main starts the tests.
[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryCacheFolders);

platform::cache::CacheStore& UserAccount() {
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::UserAccount();
}

// A missing key shows as KeyNotFoundError and counts as forgotten; another error passes through
// and fails the test.
bool LastSyncRemembered() {
  try {
    platform::async::Wait(
        UserAccount().Get<platform::core::DateTime>(std::string(LastSyncEntry::Key)));
    return true;
  } catch (const platform::core::KeyNotFoundError&) {
    return false;
  }
}

MainEntityRecord Entity(int32_t number) {
  MainEntityRecord entity;
  entity.Number1 = number;
  return entity;
}

// A file of the current schema with one entity row, then changed by the case.
void CurrentWithEntity(const std::filesystem::path& file) {
  // The connection is a temporary that ends with this statement, so the caller can open the file
  // again by itself.
  LocalDatabase::OpenChecked(file)->InsertOrReplace(Entity(1));
}

// Replaces the marker that the open wrote. Were it left, the case with version 7 under another
// name would still hold a current marker. The entity row stays, so a count of 1 or 0 later tells
// kept tables from new ones.
void SetMarkers(const std::filesystem::path& file, const std::vector<SchemaMarker>& markers) {
  CurrentWithEntity(file);
  Connection connection(file.string());
  connection.DeleteAll<SchemaMarker>();
  for (const auto& marker : markers) connection.InsertOrReplace(marker);
}

const std::string kMarker(LocalDatabase::MarkerName);

struct StartFile {
  const char* Name;
  // Makes the file; what it returns lives until the launch has been tried.
  std::function<std::unique_ptr<Connection>(const std::filesystem::path&)> Make;
  // False when OpenChecked must throw.
  bool Launches;
  // Also decides the start date: it must be gone exactly when this is true, even where there was
  // no file at all.
  bool Recreated;
  // Entity rows after the launch.
  size_t Entities;
};

const StartFile kStartFiles[] = {
    {"no file", [](const auto&) { return nullptr; }, true, true, 0},
    {"version 6",
     [](const auto& file) {
       SetMarkers(file, {{kMarker, 6}});
       return nullptr;
     },
     true, true, 0},
    {"current",
     [](const auto& file) {
       CurrentWithEntity(file);
       return nullptr;
     },
     true, false, 1},
    {"version 7 under another name",
     [](const auto& file) {
       SetMarkers(file, {{"OtherSchema", 7}});
       return nullptr;
     },
     true, true, 0},
    {"two markers, one current",
     [](const auto& file) {
       // One marker with the right name and version is enough, so the older one beside it must not
       // cost the entity row.
       SetMarkers(file, {{"OlderSchema", 6}, {kMarker, 7}});
       return nullptr;
     },
     true, false, 1},
    {"a marker row that does not map",
     [](const auto& file) {
       // The tables are made by hand, without OpenChecked, so that the Version column accepts the
       // NULL.
       Connection connection(file.string());
       connection.CreateTable<MainEntityRecord>();
       connection.InsertOrReplace(Entity(1));
       connection.Execute(R"(CREATE TABLE "SchemaMarker" ("Name" TEXT, "Version" INTEGER))");
       connection.Change(R"(INSERT INTO "SchemaMarker" VALUES (?, NULL))", {kMarker});
       return nullptr;
     },
     true, true, 0},
    {"random bytes",
     [](const auto& file) {
       // The fixed seed gives the same bytes in every run.
       std::mt19937 bytes(7);
       std::ofstream out(file, std::ios::binary);
       for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(bytes()));
       // SQLite looks for a rollback journal under this name, so a leftover one must not disturb
       // the file made in place of the random bytes.
       std::ofstream(file.string() + "-journal") << "stale";
       return nullptr;
     },
     true, true, 0},
    {"locked by another connection",
     [](const auto& file) {
       CurrentWithEntity(file);
       // The lock has to last through the launch, so the connection is handed back to the test. A
       // launch must not take a locked file for an outdated one and empty it.
       auto holder = std::make_unique<Connection>(file.string());
       holder->Execute("BEGIN EXCLUSIVE");
       return holder;
     },
     false, false, 1},
};

void PrintTo(const StartFile& start, std::ostream* out) { *out << start.Name; }

class LocalDatabaseTest : public ::testing::TestWithParam<StartFile> {
 protected:
  std::filesystem::path File() const { return folder_.Path() / "Local" / "velkaro.db3"; }

  platform::ios::tests::TempFolder folder_;
};

TEST_P(LocalDatabaseTest, LaunchesOnTheCurrentSchemaAndRecreatesOnlyWhatIsNotCurrent) {
  const StartFile& start = GetParam();
  std::filesystem::create_directories(File().parent_path());
  auto holder = start.Make(File());
  // Stored only after the file is made, because many cases call OpenChecked for that, and making
  // new tables forgets the date.
  platform::async::Wait(
      UserAccount().Insert(std::string(LastSyncEntry::Key), platform::core::DateTime(2024, 5, 1)));

  std::unique_ptr<Connection> connection;
  if (start.Launches) {
    connection = LocalDatabase::OpenChecked(File());
  } else {
    EXPECT_THROW(LocalDatabase::OpenChecked(File()), platform::sql::SqlError);
    // The lock is given up before the file is opened again. A plain connection then shows the rows
    // as the failed launch left them, where OpenChecked could change them.
    holder->Execute("ROLLBACK");
    holder.reset();
    connection = std::make_unique<Connection>(File().string());
  }

  EXPECT_EQ(LastSyncRemembered(), !start.Recreated);
  EXPECT_EQ(connection->Table<MainEntityRecord>().ToList().size(), start.Entities);
  if (start.Launches) {
    const auto markers = connection->Table<SchemaMarker>().ToList();
    // Looks for a match and not for a single row, since a file may come with another marker beside
    // the current one.
    EXPECT_TRUE(std::any_of(markers.begin(), markers.end(), [](const SchemaMarker& marker) {
      return marker.Name == kMarker && marker.Version == 7;
    }));
  }
}

INSTANTIATE_TEST_SUITE_P(StartFiles, LocalDatabaseTest, ::testing::ValuesIn(kStartFiles),
                         [](const auto& info) { return testing::CaseName(info.param.Name); });

TEST(LocalDatabaseMarkerTest, TwoLaunchesLeaveOneMarkerRow) {
  platform::ios::tests::TempFolder folder;
  const auto file = folder.Path() / "velkaro.db3";
  LocalDatabase::OpenChecked(file);
  const auto connection = LocalDatabase::OpenChecked(file);
  const auto markers = connection->Table<SchemaMarker>().ToList();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].Version, LocalDatabase::SchemaVersion);
}

// Tables made again while the start date stays are left without a marker, so the next launch
// makes them again and forgets the date then.
TEST(LocalDatabaseMarkerTest, AStartDateThatCannotBeForgottenLeavesTheNewTablesUnmarked) {
  platform::ios::tests::TempFolder folder;
  const auto file = folder.Path() / "velkaro.db3";
  platform::async::Wait(
      UserAccount().Insert(std::string(LastSyncEntry::Key), platform::core::DateTime(2024, 5, 1)));
  // Makes the first launch fail to remove the date after it has made the tables. The entity row is
  // added so that its absence later proves that the second launch made them again.
  UserAccount().FailNext(platform::cache::CacheOperation::Invalidate);
  LocalDatabase::OpenChecked(file)->InsertOrReplace(Entity(1));
  EXPECT_TRUE(LastSyncRemembered());

  // The failure was set for one call, so this launch can forget the date and then write the
  // marker.
  const auto connection = LocalDatabase::OpenChecked(file);
  EXPECT_FALSE(LastSyncRemembered());
  EXPECT_TRUE(connection->Table<MainEntityRecord>().ToList().empty());
  EXPECT_EQ(connection->Table<SchemaMarker>().ToList().size(), 1u);
}

TEST(LocalDatabaseSharedTest, TheSharedConnectionExistsOnlyAfterTheOneInitialisation) {
  platform::ios::tests::TempFolder device;
  platform::ios::DeviceFolders::SetRoot(device.Path());
  // As before a launch, whatever an earlier test of the program left.
  LocalDatabase::Reset();
  EXPECT_THROW(LocalDatabase::Connection(), platform::core::InvalidOperationError);

  LocalDatabase::InitializeDatabase();
  EXPECT_EQ(LocalDatabase::DatabasePath(),
            device.Path() / "Documents" / "Velkaro" / "Database" / "velkaro.db3");
  EXPECT_TRUE(std::filesystem::exists(LocalDatabase::DatabasePath()));
  EXPECT_EQ(LocalDatabase::Connection().Path(), LocalDatabase::DatabasePath().string());
  // A second initialisation is refused until Reset is called.
  EXPECT_THROW(LocalDatabase::InitializeDatabase(), platform::core::InvalidOperationError);

  // After a reset the next launch opens the file of its own device folder.
  platform::ios::tests::TempFolder next;
  // The database path follows the device root, so the root is set before the next initialisation.
  platform::ios::DeviceFolders::SetRoot(next.Path());
  LocalDatabase::Reset();
  EXPECT_THROW(LocalDatabase::Connection(), platform::core::InvalidOperationError);
  LocalDatabase::InitializeDatabase();
  EXPECT_EQ(LocalDatabase::Connection().Path(), LocalDatabase::DatabasePath().string());
  EXPECT_TRUE(LocalDatabase::DatabasePath().string().starts_with(next.Path().string()));
  // The shared connection is dropped while both folders still exist, and the root is cleared so
  // that later tests do not inherit it.
  LocalDatabase::Reset();
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
}

}  // namespace
}  // namespace velkaro
