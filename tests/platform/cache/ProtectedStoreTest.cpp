/*
 * Checks what the protected store leaves on disk and how it answers when its files are changed
 * behind its back. Most tests write an entry through MakeStore, alter secure.db or keys/test.key
 * directly, then open the same folder again and read. The error tells the cases apart: an altered
 * value or expiry is a CacheStoreError, while a lost or replaced key makes the entry a
 * KeyNotFoundError. A store made inside an expression is destroyed at the end of that statement,
 * before the files are touched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "CacheTestSupport.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheEntryRow.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/InstallationKey.h"
#include "platform/cache/UnusableKeyError.h"
#include "platform/sql/Connection.h"

namespace platform::cache::test {
namespace {

using async::Wait;

// Gives only the permission bits. st_mode also holds the file type, so a regular file with 0100600
// comes out as 0600 after the mask.
unsigned Mode(const std::filesystem::path& file) {
  struct stat status {};
  EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
  return status.st_mode & 0777;
}

TEST(ProtectedStoreTest, TheFilesShowNeitherKeysNorValues) {
  TempFolder folder;
  {
    auto store = MakeStore(StoreKind::Protected, folder.Path());
    Wait(store->Insert("PasswordEntryName", std::string("correct horse battery staple")));
    Wait(store->Insert("UserNameEntryName", std::string("someone@example.org")));
    Wait(store->Flush());
    // A file store written the same way shows both, so the search does find plain text.
    auto plain = MakeStore(StoreKind::File, folder.Path());
    Wait(plain->Insert("VisibleEntryName", std::string("visible value")));
  }
  // Read after the block above has destroyed both stores, so nothing they still held back is
  // missing from the search.
  const std::string bytes = AllBytes(folder.Path());
  EXPECT_NE(bytes.find("VisibleEntryName"), std::string::npos);
  EXPECT_NE(bytes.find("visible value"), std::string::npos);
  for (const char* secret :
       {"PasswordEntryName", "correct horse", "UserNameEntryName", "someone@example.org"}) {
    EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
  }
  EXPECT_EQ(Mode(folder.Path() / "secure.db"), 0600u);
  EXPECT_EQ(Mode(folder.Path() / "keys" / "test.key"), 0600u);
}

TEST(ProtectedStoreTest, AnotherKeyCannotReadTheValues) {
  TempFolder folder;
  Wait(MakeStore(StoreKind::Protected, folder.Path())->Insert("token", std::string("secret")));
  // With the file gone, the next open makes a new key over the old database.
  std::filesystem::remove(folder.Path() / "keys" / "test.key");
  auto store = MakeStore(StoreKind::Protected, folder.Path());
  // The entry keys are hidden under the old key, so the entry is not even found.
  EXPECT_THROW(Wait(store->Get<std::string>("token")), core::KeyNotFoundError);
}

TEST(ProtectedStoreTest, ATamperedValueIsUnreadableNotMissing) {
  TempFolder folder;
  Wait(MakeStore(StoreKind::Protected, folder.Path())->Insert("token", std::string("secret")));
  {
    sql::Connection db((folder.Path() / "secure.db").string());
    // SQLite's substr counts from 1, so the first four characters are swapped and the length
    // stays: "QRSTuvwx" becomes "AAAAuvwx". The row's key is untouched, so the entry is still
    // found and it is the value that fails.
    db.Execute(R"(UPDATE "CacheEntry" SET "Value" = 'AAAA' || substr("Value", 5))");
  }
  auto store = MakeStore(StoreKind::Protected, folder.Path());
  EXPECT_THROW(Wait(store->Get<std::string>("token")), CacheStoreError);
}

TEST(ProtectedStoreTest, AnEditedExpiryIsUnreadableNotFresh) {
  // Later, and never: either would keep an expired token in use.
  for (const char* expires : {R"("Expires" + 8640000000000000)", "NULL"}) {
    TempFolder folder;
    Wait(MakeStore(StoreKind::Protected, folder.Path())
             ->Insert("token", std::string("secret"), core::TimeSpan::FromHours(1)));
    // Shows that the entry is readable and not yet expired before the edit, so the later failure
    // can only come from the edit.
    EXPECT_EQ(Wait(MakeStore(StoreKind::Protected, folder.Path())->Get<std::string>("token")),
              "secret");
    {
      sql::Connection db((folder.Path() / "secure.db").string());
      // Spliced in as text because one case is an expression over the column, which a bound
      // parameter could not carry.
      db.Execute(std::string(R"(UPDATE "CacheEntry" SET "Expires" = )") + expires);
    }
    auto store = MakeStore(StoreKind::Protected, folder.Path());
    EXPECT_THROW(Wait(store->Get<std::string>("token")), CacheStoreError) << expires;
  }
}

TEST(ProtectedStoreTest, TheKeyFileKeepsItsKeyAndRejectsDamage) {
  TempFolder folder;
  const auto file = folder.Path() / "k" / "install.key";
  const auto first = InstallationKey::LoadOrCreate(file);
  // The first call made the file and its folder; this one has to read the same key back.
  EXPECT_EQ(InstallationKey::LoadOrCreate(file).EncryptionKey(), first.EncryptionKey());
  EXPECT_NE(first.EncryptionKey(), first.KeyHashingKey());
  EXPECT_NE(InstallationKey::LoadOrCreate(folder.Path() / "other.key").EncryptionKey(),
            first.EncryptionKey());
  // The key went in under its own name in a private folder, with nothing left beside it.
  EXPECT_EQ(Mode(file.parent_path()), 0700u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                          std::filesystem::directory_iterator()),
            1);
  std::ofstream(file, std::ios::app) << "x";
  // LoadOrCreate throws on a damaged file and does not overwrite it. Only the explicit Replace
  // below gives up the old key, and it brings the file back to its exact size.
  EXPECT_THROW(InstallationKey::LoadOrCreate(file), UnusableKeyError);
  EXPECT_NE(InstallationKey::Replace(file).EncryptionKey(), first.EncryptionKey());
  EXPECT_EQ(std::filesystem::file_size(file), InstallationKey::Size);
}

// A crash while the key was written, an edit, a key others could have read, a link planted in its
// place: each costs the stored credentials and nothing more.
TEST(ProtectedStoreTest, AKeyFileThatCannotBeUsedIsReplacedAndTheStoreStartsEmpty) {
  namespace fs = std::filesystem;
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
      {"truncated", [](const fs::path& file) { fs::resize_file(file, 5); }},
      {"lengthened", [](const fs::path& file) { std::ofstream(file, std::ios::app) << "x"; }},
      {"readable by others",
       [](const fs::path& file) { fs::permissions(file, fs::perms::group_read); }},
      {"a link",
       [](const fs::path& file) {
         // The link leads to the intact key, so reading through it would work. The store has to
         // refuse the link itself.
         fs::rename(file, file.string() + ".moved");
         fs::create_symlink(file.string() + ".moved", file);
       }},
  };
  for (const auto& [damage, apply] : damages) {
    TempFolder folder;
    const auto keyFile = folder.Path() / "keys" / "test.key";
    Wait(MakeStore(StoreKind::Protected, folder.Path())->Insert("token", std::string("secret")));
    apply(keyFile);
    // Starts after the damage is done, so only what the reopening and the use after it log is
    // counted.
    CapturedLogs logs;
    {
      auto store = MakeStore(StoreKind::Protected, folder.Path());
      EXPECT_THROW(Wait(store->Get<std::string>("token")), core::KeyNotFoundError) << damage;
      Wait(store->Insert("fresh", std::string("new")));
    }
    EXPECT_EQ(logs.Errors(), 1u) << damage;
    // symlink_status looks at the path itself. Plain status would follow a link that was left in
    // place and report a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(keyFile))) << damage;
    EXPECT_EQ(Mode(keyFile), 0600u) << damage;
    sql::Connection db((folder.Path() / "secure.db").string());
    // Counts rows in the table directly. A single row, "fresh", shows that the old entry was
    // deleted and not merely hidden under the old key.
    EXPECT_EQ(db.Table<CacheEntryRow>().ToList().size(), 1u) << damage;
    // Opening once more shows that the replacement key was saved and is accepted.
    EXPECT_EQ(Wait(MakeStore(StoreKind::Protected, folder.Path())->Get<std::string>("fresh")),
              "new")
        << damage;
  }
}

}  // namespace
}  // namespace platform::cache::test
