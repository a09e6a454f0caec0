/*
 * Searches for secrets where they must not appear and checks that reading a protected entry does
 * not move it. The first test produces a failed sign-in, a good one and two tokens, then looks for
 * each secret in the cache files, the log and the failure's text. The second reads the password
 * through the app's store and then examines each place it could have gone. A capturing log sink is
 * in place from before the service starts until after it is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "server/ShellStateService.h"
#include "tests/server/DeviceStores.h"
#include "tests/server/ShellStateFixture.h"
#include "tests/support/TemporaryCacheFolders.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;

class ShellStateSecretsTest : public ShellStateFixture {
 protected:
  void SetUp() override {
    // Set before the base setup, so the lines logged while the service starts are captured too.
    platform::locator::LogManager::Instance()->SetSink(logs);
    ShellStateFixture::SetUp();
  }
  void TearDown() override {
    ShellStateFixture::TearDown();
    // Removed after the base teardown, for the same reason at the other end.
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // Every line logged, with the text of its error.
  std::string LoggedText() const {
    std::string text;
    for (const auto& record : logs->Records()) {
      text += record.Text + " " + record.ErrorMessage + "\n";
    }
    return text;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs =
      std::make_shared<platform::locator::CapturingSink>();
};

// The password and the tokens reach the server and the encrypted store only.
TEST_F(ShellStateSecretsTest, NeitherPasswordNorTokenIsWrittenInTheClearOrLogged) {
  // Differs from the real password, so each can be searched for on its own.
  const std::string wrongPassword = "a wrong password 4711";
  // Holds the error's message and the types of its chain. It stays empty if the wrong password is
  // accepted, and the check after it keeps the later search from passing on an empty text.
  const std::string failure = [&] {
    try {
      Wait(service->SignInAsync(UserName, wrongPassword));
    } catch (const platform::core::Error& error) {
      return error.what() + std::string(" ") + Chain(std::current_exception());
    }
    return std::string();
  }();
  EXPECT_FALSE(failure.empty());
  SignIn();
  const std::string first = Wait(service->GetAccessTokenAsync());
  // With the token cleared, the next request has to obtain another one.
  Wait(service->ClearTokenAsync());
  const std::string refreshed = Wait(service->GetAccessTokenAsync());
  // Were both tokens equal, the search would cover only one.
  ASSERT_NE(first, refreshed);
  // Writes still pending must be on disk, or the search below would miss them.
  Wait(platform::cache::ObjectCache::Secure().Flush());

  std::size_t files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(testing::TemporaryCacheFolders::Root())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    for (const std::string& secret : {std::string(Password), wrongPassword, first, refreshed}) {
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << entry.path();
    }
  }
  // Without a single file the loop above would have proved nothing.
  EXPECT_GT(files, 0u);
  const std::string logged = LoggedText();
  for (const std::string& secret : {std::string(Password), wrongPassword, first, refreshed}) {
    EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    EXPECT_EQ(failure.find(secret), std::string::npos) << secret;
  }
  // The sign-in line names the user, so the lines were taken.
  EXPECT_NE(logged.find(std::string("Signing in as ") + UserName), std::string::npos);
}

// The app's key-value store serves what it finds in the encrypted store but never moves it into
// the suite the notification service reads, nor out of the encrypted store.
TEST_F(ShellStateSecretsTest, TheAppsStoreReadsAProtectedEntryWhereItIs) {
  SignIn();
  const std::string key(ShellStateService::PasswordEntry);
  const DeviceStores stores({});
  // Read twice, because a first read that moved the entry would show in the second or in the
  // checks that follow.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(Wait(stores.Store->GetAsync<std::string>(key)), Password);
  }
  EXPECT_THROW(stores.Primary->GetText(key), platform::core::KeyNotFoundError);
  EXPECT_EQ(Wait(platform::cache::ObjectCache::Secure().Get<std::string>(key)), Password);
  // A service started anew still finds the credentials, so the entry remained usable where it was.
  EXPECT_TRUE(Restarted()->HasCredentials());
}

}  // namespace
}  // namespace velkaro::test
