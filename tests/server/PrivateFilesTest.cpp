#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreSet.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/UserDefaults.h"
#include "platform/sql/Connection.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;
using platform::ios::DeviceFolders;

// The usual umask, under which a file made without a mode of its own is readable by everyone.
class UsualUmask {
 public:
  UsualUmask() : old_(::umask(022)) {}
  ~UsualUmask() { ::umask(old_); }
  UsualUmask(const UsualUmask&) = delete;
  UsualUmask& operator=(const UsualUmask&) = delete;

 private:
  mode_t old_;
};

TEST(PrivateFilesTest, EverythingTheAppKeepsUnderTheDeviceFolderIsTheOwnersAlone) {
  const UsualUmask umask;
  const platform::ios::tests::TempFolder temp;
  const fs::path root = temp.Path() / "device";
  DeviceFolders::SetRoot(root);
  // The connection of an earlier test of this program is on another folder.
  LocalDatabase::Reset();
  LocalDatabase::InitializeDatabase();
  LocalDatabase::Connection().Execute("CREATE TABLE Probe (Id INTEGER)");
  {
    platform::cache::CacheStoreSet stores(DeviceFolders::Caches() / "Velkaro",
                                          DeviceFolders::Keychain() / "key");
    for (platform::cache::CacheStore* store :
         {&stores.UserAccount(), &stores.LocalMachine(), &stores.Secure()}) {
      platform::async::Wait(store->Insert("k", 1));
    }
  }
  platform::ios::UserDefaults("group.test").Set("k", platform::ios::PlatformValue(1));
  LocalDatabase::Reset();
  DeviceFolders::SetRoot(std::nullopt);

  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const fs::perms mode = entry.symlink_status().permissions() & fs::perms::all;
    const bool folder = entry.is_directory();
    files += entry.is_regular_file();
    EXPECT_EQ(mode, folder ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write)
        << entry.path().lexically_relative(root);
  }
  // The database, the three stores, the key and the suite with its lock at least.
  EXPECT_GE(files, 6);
}

// A file an older version left readable is narrowed when it is next opened for writing.
TEST(PrivateFilesTest, AnOlderDatabaseFileIsNarrowedWhenOpened) {
  const UsualUmask umask;
  const platform::ios::tests::TempFolder temp;
  const fs::path file = temp.Path() / "old.db3";
  { platform::sql::Connection(file.string(), platform::sql::OpenFlags::Default); }
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  { platform::sql::Connection(file.string(), platform::sql::OpenFlags::Default); }
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace velkaro::test
