#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "CacheTestSupport.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/InstallationKey.h"
#include "platform/sql/Connection.h"

namespace platform::cache::test {
namespace {

using async::Wait;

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
    EXPECT_EQ(Wait(MakeStore(StoreKind::Protected, folder.Path())->Get<std::string>("token")),
              "secret");
    {
      sql::Connection db((folder.Path() / "secure.db").string());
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
  EXPECT_EQ(InstallationKey::LoadOrCreate(file).EncryptionKey(), first.EncryptionKey());
  EXPECT_NE(first.EncryptionKey(), first.KeyHashingKey());
  EXPECT_NE(InstallationKey::LoadOrCreate(folder.Path() / "other.key").EncryptionKey(),
            first.EncryptionKey());
  std::ofstream(file, std::ios::app) << "x";
  EXPECT_THROW(InstallationKey::LoadOrCreate(file), CacheStoreError);
}

}  // namespace
}  // namespace platform::cache::test
