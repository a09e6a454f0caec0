/*
 * Checks how flags and values kept in the per-user object cache are loaded, left alone after a
 * missing entry, and cleared. Tests write entries through the shared cache store, construct
 * Settings or call LoadAsync or ClearAsync, and compare the object and the store with what was put
 * there. The store and the log sink are shared by the whole process, so the fixture removes the
 * seven keys and installs its own sink before a test and detaches it afterwards.
 */
#include "server/PersistedFlagSettings.h"

#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/Wait.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/LogManager.h"
#include "settings/AppObjectCache.h"

namespace velkaro::test {
namespace {

using platform::async::Wait;
using platform::core::TimeSpan;
using Settings = PersistedFlagSettings;

class PersistedFlagSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppObjectCache::EnsureInitialized();
    // Entries left by an earlier test would otherwise be loaded here, and the fresh installation
    // case would no longer start empty.
    Wait(Store().Invalidate(std::vector<std::string>{
        std::string(Settings::FlagEntryA), std::string(Settings::FlagEntryB),
        std::string(Settings::FlagEntryC), std::string(Settings::FlagEntryD),
        std::string(Settings::ValueEntryE), std::string(Settings::ValueEntryF),
        std::string(Settings::ExtraEntry)}));
    platform::locator::LogManager::Instance()->SetSink(logs_);
  }
  void TearDown() override { platform::locator::LogManager::Instance()->SetSink(nullptr); }

  static platform::cache::CacheStore& Store() {
    return platform::cache::ObjectCache::UserAccount();
  }

  // The stored type is the one deduced from the argument, so true goes in as a bool and 2 as an
  // int. Waiting makes sure the entry is there before the next step reads it.
  template <class T>
  static void Put(std::string_view key, const T& value) {
    Wait(Store().Insert(std::string(key), value));
  }

  static void PutAll() {
    Put(Settings::FlagEntryA, true);
    // B alone is false, so a mix-up between B and another flag shows in the loaded values.
    Put(Settings::FlagEntryB, false);
    Put(Settings::FlagEntryC, true);
    Put(Settings::FlagEntryD, true);
    Put(Settings::ValueEntryE, TimeSpan::FromHours(22));
    Put(Settings::ValueEntryF, TimeSpan::FromHours(6.5));
    Put(Settings::ExtraEntry, 2);
  }

  // Reading as a plain JSON value lets one helper serve bool, time span and number entries. Only a
  // missing key counts as absent; another failure goes on to the test.
  static bool Holds(std::string_view key) {
    try {
      Wait(Store().Get<boost::json::value>(std::string(key)));
      return true;
    } catch (const platform::core::KeyNotFoundError&) {
      return false;
    }
  }

  std::size_t LoggedLines() const {
    std::size_t count = 0;
    for (const auto& record : logs_->Records()) {
      if (record.LoggerName == "PersistedFlagSettings") ++count;
    }
    return count;
  }

  std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
};

TEST_F(PersistedFlagSettingsTest, AllEntriesStoredAreLoadedAtConstruction) {
  PutAll();
  const Settings settings;
  EXPECT_TRUE(settings.IsLoaded());
  EXPECT_TRUE(settings.FlagA());
  EXPECT_FALSE(settings.FlagB());
  EXPECT_TRUE(settings.FlagC());
  EXPECT_TRUE(settings.FlagD());
  EXPECT_EQ(settings.ValueE(), TimeSpan::FromHours(22));
  EXPECT_EQ(settings.ValueF(), TimeSpan::FromHours(6.5));

  // Through the older interface G and H give the values of A and B, and the window's start and end
  // are E and F.
  const ILegacyNotificationSettings& legacy = settings;
  EXPECT_TRUE(legacy.HasSettings());
  EXPECT_TRUE(legacy.FlagG());
  EXPECT_FALSE(legacy.FlagH());
  EXPECT_TRUE(legacy.WindowEnabled());
  EXPECT_TRUE(legacy.FlagD());
  EXPECT_EQ(legacy.WindowStart(), TimeSpan::FromHours(22));
  EXPECT_EQ(legacy.WindowEnd(), TimeSpan::FromHours(6.5));
  EXPECT_EQ(LoggedLines(), 0u);
}

TEST_F(PersistedFlagSettingsTest, FreshInstallationLoadsNothingAndLogsOneLine) {
  const Settings settings;
  EXPECT_FALSE(settings.HasSettings());
  EXPECT_FALSE(settings.FlagA() || settings.FlagB() || settings.FlagC() || settings.FlagD());
  EXPECT_EQ(settings.ValueE(), TimeSpan::Zero());
  EXPECT_EQ(settings.ValueF(), TimeSpan::Zero());
  // One line stands for the whole load, not one for each missing entry.
  EXPECT_EQ(LoggedLines(), 1u);
}

// Entries are read in order and the load stops at the missing C. The stored D (false) and E (1
// hour) are therefore not taken, and the values set beforehand, true and 5 minutes, remain.
TEST_F(PersistedFlagSettingsTest, MissingThirdEntryKeepsWhatWasReadBeforeIt) {
  Settings settings;
  settings.SetFlagC(true);
  settings.SetFlagD(true);
  settings.SetValueE(TimeSpan::FromMinutes(5));
  Put(Settings::FlagEntryA, true);
  Put(Settings::FlagEntryB, true);
  Put(Settings::FlagEntryD, false);
  Put(Settings::ValueEntryE, TimeSpan::FromHours(1));
  // Construction on the empty store has already logged a line, which must not count towards the
  // load below.
  logs_->Clear();

  Wait(settings.LoadAsync());
  EXPECT_TRUE(settings.FlagA());
  EXPECT_TRUE(settings.FlagB());
  EXPECT_TRUE(settings.FlagC());
  EXPECT_TRUE(settings.FlagD());
  EXPECT_EQ(settings.ValueE(), TimeSpan::FromMinutes(5));
  EXPECT_FALSE(settings.IsLoaded());
  EXPECT_EQ(LoggedLines(), 1u);
}

TEST_F(PersistedFlagSettingsTest, ClearRemovesAllSevenEntriesAndKeepsTheValues) {
  PutAll();
  Settings settings;
  Wait(settings.ClearAsync());
  EXPECT_FALSE(settings.HasSettings());
  // Clearing resets the loaded state but not the values in memory.
  EXPECT_TRUE(settings.FlagA());
  EXPECT_EQ(settings.ValueE(), TimeSpan::FromHours(22));
  for (std::string_view key :
       {Settings::FlagEntryA, Settings::FlagEntryB, Settings::FlagEntryC, Settings::FlagEntryD,
        Settings::ValueEntryE, Settings::ValueEntryF, Settings::ExtraEntry}) {
    EXPECT_FALSE(Holds(key)) << key;
  }
}

TEST_F(PersistedFlagSettingsTest, FailedClearFailsTheTaskAndStaysLoaded) {
  PutAll();
  Settings settings;
  // Set after the fixture's own Invalidate, so that the failure meets ClearAsync.
  Store().FailNext(platform::cache::CacheOperation::Invalidate);
  EXPECT_THROW(Wait(settings.ClearAsync()), platform::cache::CacheStoreError);
  EXPECT_TRUE(settings.HasSettings());
  EXPECT_TRUE(Holds(Settings::FlagEntryA));
}

}  // namespace
}  // namespace velkaro::test
