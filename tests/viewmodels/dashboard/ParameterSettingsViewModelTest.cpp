/*
 * Checks the settings model that Model::Create builds from a set of rights: its sections of
 * parameter entries, the stored temperature unit, the server address and a command without effect.
 * The entries come from FlattenedRow rows in a temporary local database, the unit from the user
 * account cache, and the user name and address from fakes in the locator. Rows and services must
 * be in place before Create is called. The fixture clears the rows but not the cached unit, so
 * tests that depend on the unit set or remove it first. Values that arrive later need the main
 * loop to be pumped.
 */
#include "viewmodels/dashboard/ParameterSettingsViewModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "charts/TemperatureChartBuilder.h"
#include "platform/async/MainLoop.h"
#include "platform/async/UnobservedTaskError.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Value.h"
#include "platform/locator/Locator.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "server/records/FlattenedRow.h"
#include "settings/AppObjectCache.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/TemporaryCacheFolders.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "util/DisplayText.h"

namespace velkaro::test {
namespace {

using platform::async::MainLoop;
using platform::locator::Locator;
using Model = ParameterSettingsViewModel;
using Texts = TextResourceSet3;

// Registered during static initialisation, so the temporary folders are set up before the first
// test touches the cache. GoogleTest owns and deletes the environment; the variable is there only
// to make the call happen.
[[maybe_unused]] const auto* const cacheFolders =
    ::testing::AddGlobalTestEnvironment(new testing::TemporaryCacheFolders);

// Taken from the chart builder instead of being spelled out, so the tests follow that constant
// when it changes.
const std::string UnitKey(TemperatureChartBuilder::TemperatureUnitKey);

// Initialises the cache on each access, so no test has to do so before its first read or write.
platform::cache::CacheStore& Store() {
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::UserAccount();
}

// Always sets RightNames, even to an empty list: the result means known rights, possibly none, not
// unknown ones.
RightsSet Rights(std::vector<std::string> names) {
  RightsSet rights;
  rights.RightNames = std::move(names);
  return rights;
}

const RightsSet Granted = Rights({"Charts", "ParameterSettings"});

// The assertion leaves only this helper. After 20 seconds without success the test is marked as
// failed but goes on with its next line.
void RunUntil(const std::function<bool()>& condition) {
  ASSERT_TRUE(testing::PumpUntil(condition, std::chrono::seconds(20)));
}

class ParameterSettingsViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    LocalDatabase::Connection().DeleteAll<FlattenedRow>();
    const auto shell = std::make_shared<testing::FakeShellState>();
    shell->StoredUserName = "tester";
    Locator::Current().RegisterConstant<IShellStateService>(shell);
    Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
  }
  // Queued work runs while the services are still registered; after the reset it would no longer
  // find them.
  void TearDown() override {
    MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
  }

  static void StoreUnit(bool fahrenheit) {
    platform::async::Wait(Store().Insert(UnitKey, fahrenheit));
  }
  // Blocks until the value is read and throws KeyNotFoundError when the key is absent, so a test
  // that polls it must have stored a unit first.
  static bool StoredUnit() { return platform::async::Wait(Store().Get<bool>(UnitKey)); }
  static void Keep(std::vector<FlattenedRow> rows) { LocalDatabase::Connection().InsertAll(rows); }

  // Held as a member so that a test can replace it or finish its restore. Built from an address
  // alone, it offers that address at once.
  std::shared_ptr<testing::FakeApiEnvironment> environment =
      std::make_shared<testing::FakeApiEnvironment>("https://server.example/velkaro.api");
};

TEST_F(ParameterSettingsViewModelTest, WithoutTheRightOneSectionSaysSoAndHoldsNothing) {
  // Neither of these names opens the sections; the granted set differs by holding
  // ParameterSettings.
  const auto model = Model::Create(Rights({"Charts", "29"}));
  ASSERT_EQ(model->Sections().size(), 1u);
  EXPECT_EQ(model->Sections()[0].Header, Texts::NoAccessText().value_or(""));
  EXPECT_TRUE(model->Sections()[0].Entries.empty());
  // Title, user and units are filled whatever the rights are.
  EXPECT_EQ(model->Title.Get(), Texts::SettingsTitleText().value_or(""));
  EXPECT_EQ(model->UserText.Get(), "tester");
  EXPECT_EQ(model->TemperatureUnits.Get().size(), 2u);
}

TEST_F(ParameterSettingsViewModelTest, AnEmptyTableShowsTheTwentyDefaults) {
  const auto model = Model::Create(Granted);
  const std::string notSet = Texts::NotSetText().value_or("");
  // The order is part of the expectation, and it is not numeric: Value6024 comes before Value6021.
  // Value6021, Value6022, Value6502 and Value7000 have a number as their default, the other eleven
  // show the not-set text.
  const std::vector<std::pair<ParameterId, std::string>> first = {
      {ParameterId::Flag6020, notSet},  {ParameterId::Value6023, notSet},
      {ParameterId::Value6024, notSet}, {ParameterId::Value6021, "14"},
      {ParameterId::Value6022, "14"},   {ParameterId::Value6026, notSet},
      {ParameterId::Value6025, notSet}, {ParameterId::Value6028, notSet},
      {ParameterId::Value6500, notSet}, {ParameterId::Value6027, notSet},
      {ParameterId::Flag6029, notSet},  {ParameterId::Flag6030, notSet},
      {ParameterId::Flag6501, notSet},  {ParameterId::Value6502, "0"},
      {ParameterId::Value7000, "2"}};
  const std::vector<std::pair<ParameterId, std::string>> second = {
      {ParameterId::DayCountLimit, "21"},
      {ParameterId::DateAgeLimit, "14"},
      {ParameterId::DayCountRangeLow, "40"},
      {ParameterId::DayCountRangeHigh, "200"},
      {ParameterId::ElapsedDaysLimit, "266"}};
  ASSERT_EQ(model->Sections().size(), 2u);
  EXPECT_EQ(model->Sections()[0].Header, Texts::SectionOneText().value_or(""));
  EXPECT_EQ(model->Sections()[1].Header, Texts::SectionTwoText().value_or(""));
  const auto check = [](const ParameterSection& section,
                        const std::vector<std::pair<ParameterId, std::string>>& expected) {
    // A wrong size ends this lambda before the loop can index past the entries; the other section
    // is still checked.
    ASSERT_EQ(section.Entries.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n) {
      SCOPED_TRACE(n);
      EXPECT_EQ(section.Entries[n].Label, DisplayText(platform::core::Value(expected[n].first)));
      EXPECT_EQ(section.Entries[n].Value, expected[n].second);
    }
  };
  check(model->Sections()[0], first);
  check(model->Sections()[1], second);
}

TEST_F(ParameterSettingsViewModelTest, StoredValuesAreShownByTheirKind) {
  // Each row is group, name and value. Value6500 is stored in both groups with different numbers,
  // so the shown text tells which group was read.
  Keep({{"Standard", "Flag6020", 1},
        {"Standard", "Flag6029", 0.9},
        {"Standard", "Value6023", -0.5},
        {"Standard", "Value6024", 0},
        {"Extended", "Value6500", 7.5},
        {"Standard", "Value6500", 9}});
  const auto model = Model::Create(Granted);
  const auto& entries = model->Sections()[0].Entries;
  const std::string notSet = Texts::NotSetText().value_or("");
  // Positions follow the order in the defaults test: 0 is Flag6020, 10 Flag6029, 1 Value6023, 2
  // Value6024 and 8 Value6500. Flags are truncated before the test for zero, while numbers keep
  // their fraction and are unset only below zero.
  EXPECT_EQ(entries[0].Value, Texts::OnText().value_or(""));
  EXPECT_EQ(entries[10].Value, notSet) << "0.9 is 0 when truncated";
  EXPECT_EQ(entries[1].Value, notSet);
  EXPECT_EQ(entries[2].Value, "0");
  EXPECT_EQ(entries[8].Value, "7.5") << "from the extended group only";
}

TEST_F(ParameterSettingsViewModelTest, NoServerValueIsTurnedIntoAnInteger) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const std::string on = Texts::OnText().value_or("");
  const std::string notSet = Texts::NotSetText().value_or("");
  // Converting NaN, an infinity or 1e300 to an integer is undefined in C++, so the decision has to
  // be made on the double. 1e300 still counts as on, and -0.5 truncates to zero.
  EXPECT_EQ(Model::FormatOnOff(nan), notSet);
  EXPECT_EQ(Model::FormatOnOff(infinity), notSet);
  EXPECT_EQ(Model::FormatOnOff(-infinity), notSet);
  EXPECT_EQ(Model::FormatOnOff(1e300), on);
  EXPECT_EQ(Model::FormatOnOff(-0.5), notSet);
  EXPECT_EQ(Model::FormatOptionalNumber(nan), notSet);
  EXPECT_EQ(Model::FormatOptionalNumber(infinity), notSet);
  EXPECT_EQ(Model::FormatOptionalNumber(-1), notSet);
}

TEST_F(ParameterSettingsViewModelTest, TheUnitIsKeptAcrossInstancesAndArrivesOnTheMainThread) {
  // Gives the key a value, so that polling StoredUnit below cannot throw and the later true must
  // come from the model.
  StoreUnit(false);
  const auto first = Model::Create(Granted);
  // Lets work queued by Create finish before the choice is made, so that it cannot land on top of
  // it.
  MainLoop::Instance().RunUntilIdle();
  first->UseFahrenheit.Set(true);
  RunUntil([] { return StoredUnit(); });

  const auto second = Model::Create(Granted);
  std::vector<bool> changedOnMain;
  const auto watch = second->UseFahrenheit.Changes().Subscribe(
      [&](bool) { changedOnMain.push_back(MainLoop::IsMainThread()); });
  EXPECT_TRUE(StoredUnit()) << "the initial no is not written";
  RunUntil([&] { return second->UseFahrenheit.Get(); });
  // The entries tell the thread, not the unit: one for the value delivered on subscribing, one for
  // the change when the stored yes arrives.
  EXPECT_EQ(changedOnMain, (std::vector<bool>{true, true}));

  second->UseFahrenheit.Set(false);
  RunUntil([] { return !StoredUnit(); });
}

TEST_F(ParameterSettingsViewModelTest, NothingStoredKeepsNo) {
  std::atomic<int> unobserved = 0;
  const auto counting = platform::async::UnobservedTaskError().Subscribe(
      [&](const platform::async::UnobservedTaskErrorArgs&) { ++unobserved; });
  // Removes the entry that another test may have left in the shared cache.
  platform::async::Wait(Store().Invalidate(UnitKey));
  const auto model = Model::Create(Granted);
  MainLoop::Instance().RunUntilIdle();
  // Waits for pending writes, so that a default written by mistake would be found below. The loop
  // runs again afterwards for whatever the store hands back.
  platform::async::Wait(Store().Flush());
  MainLoop::Instance().RunUntilIdle();
  EXPECT_FALSE(model->UseFahrenheit.Get());
  EXPECT_THROW(StoredUnit(), platform::core::KeyNotFoundError) << "nothing was written";
  // Has to come before the count is read, so that a failed task nobody looked at is reported by
  // then.
  platform::async::FlushUnobserved();
  EXPECT_EQ(unobserved.load(), 0) << "reading the unit leaves no failed task behind";
}

TEST_F(ParameterSettingsViewModelTest, TheServerAddressFollowsTheRestoredChoice) {
  const auto atOnce = Model::Create(Granted);
  EXPECT_EQ(atOnce->ServerAddress.Get(), "https://server.example/velkaro.api");

  // The second argument leaves the restore pending until FinishRestore. The new registration takes
  // the place of the one from SetUp, and only the model created after it sees the change.
  environment =
      std::make_shared<testing::FakeApiEnvironment>("https://later.example/velkaro.api", false);
  Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
  const auto later = Model::Create(Granted);
  EXPECT_EQ(later->ServerAddress.Get(), "");
  environment->FinishRestore();
  RunUntil([&] { return later->ServerAddress.Get() == "https://later.example/velkaro.api"; });
}

TEST_F(ParameterSettingsViewModelTest, TheNoOpCommandAlwaysRuns) {
  const auto model = Model::Create(Rights({}));
  int results = 0;
  const auto watch =
      model->NoOpCommand()->Results().Subscribe([&](platform::rx::Unit) { ++results; });
  // The second call comes before the loop has run, and both must still give a result.
  model->NoOpCommand()->Execute({});
  model->NoOpCommand()->Execute({});
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(results, 2);
}

}  // namespace
}  // namespace velkaro::test
