/*
 * Drives the form view model through loading, applying, editing and saving a registration record.
 * The temporary local database supplies the subjects, an offline registration holds the record,
 * and fake actions are reached through the locator. The fixture registers these services before
 * each test and drains the main loop before it removes them. One helper flattens the form's state
 * into a single line of text, so that a table of cases can compare many settings at once. Tests
 * that depend on hours fix the clock and the time zone before they build a form, because the
 * picker entries are made for today's local date.
 */
#include "viewmodels/LargeFormViewModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/Wait.h"
#include "platform/core/Culture.h"
#include "platform/core/Enum.h"
#include "platform/core/Format.h"
#include "platform/core/TimeZone.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "resources/TextResourceSet3.h"
#include "server/database/LocalDatabase.h"
#include "tests/platform/core/TimeTestSupport.h"
#include "tests/support/FakeFormActions.h"
#include "tests/support/OfflineRegistration.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "viewmodels/IFormActionService.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeZone;
using platform::locator::Locator;
using Form = LargeFormViewModel;

// Builds a set that holds just the listed rights, stored by their enum names. RightNames is used
// through a pointer without a check, so a default-made set must already carry a list.
RightsSet Rights(std::vector<RightId> held) {
  RightsSet rights;
  for (const RightId right : held) rights.RightNames->push_back(platform::core::EnumName(right));
  return rights;
}

// One constant object shared by many forms; a test that needs fewer rights builds its own set
// instead of changing this one.
const std::shared_ptr<const RightsSet> AllRights = std::make_shared<const RightsSet>(Rights(
    {RightId::HeatAlerts, RightId::HealthAlerts, RightId::Launcher, RightId::ParameterSettings}));

class LargeFormViewModelTest : public ::testing::Test {
 protected:
  // The subject rows must be cleared before a test builds its form, because the form reads the
  // table in its constructor. A test that wants subjects adds them afterwards and before the form.
  void SetUp() override {
    testing::TemporaryLocalDatabase::EnsureOpen();
    LocalDatabase::Connection().DeleteAll<DataRecord43>();
    platform::locator::LogManager::Instance()->SetSink(logs_);
    Locator::Current().RegisterConstant<AsyncOperationsService>(registration_.Service);
    Locator::Current().RegisterConstant<IFormActionService>(actions_);
  }
  // Work still queued on the main loop runs first, while the services and the log sink are in
  // place. Resetting the locator before that would leave late callbacks without the services they
  // look up.
  void TearDown() override {
    MainLoop::Instance().RunUntilIdle();
    LocalDatabase::Connection().DeleteAll<DataRecord43>();
    Locator::Current().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // Loads the stored record into the form and waits until it is shown.
  static void Load(Form& form) {
    // This only starts the load. SettingsApplied must still be false at this point: for a form
    // that already shows a record the loop below ends at once, without waiting for the new load.
    form.Load();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The record is applied through the main loop, so the wait has to keep running it. The
    // deadline turns a load that never ends into a failed check after ten seconds instead of a
    // hang.
    while (!form.SettingsApplied.Get() && std::chrono::steady_clock::now() < giveUp) {
      MainLoop::Instance().RunUntilIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal check leaves only this helper, not the test that called it, so the caller's later
    // checks still run and may fail as well.
    ASSERT_TRUE(form.SettingsApplied.Get());
  }
  static void AddSubjects() {
    // The rows go in out of order on purpose of the checks below: the form lists them as 10, 20,
    // 30, so index 2 is subject 30, and 10 is the one not included.
    for (const auto& [id, included] :
         std::vector<std::pair<int64_t, bool>>{{30, true}, {10, false}, {20, true}}) {
      LocalDatabase::Connection().InsertOrReplace(
          DataRecord43{.Number64 = id, .Ref1 = "subject " + std::to_string(id), .Flag = included});
    }
  }
  int ErrorLines() const {
    int lines = 0;
    // Counts by logger name alone, whatever the level of the line; each comparison adds 0 or 1.
    for (const auto& record : logs_->Records()) lines += record.LoggerName == "LargeFormViewModel";
    return lines;
  }

  const std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
  testing::OfflineRegistration registration_;
  const std::shared_ptr<testing::FakeFormActions> actions_ =
      std::make_shared<testing::FakeFormActions>();
};

// What the form shows, as text: "window 07:00-22:59 mode alt first heatAlerts second off
// subjects options A B".
std::string Shown(Form& form) {
  // Pads both parts to two digits, so 7 hours and 0 minutes read "07:00".
  const auto time = [](DateTime value) {
    return platform::core::Format("{0:D2}:{1:D2}", {value.Hour(), value.Minute()});
  };
  std::string shown = form.HourWindowEnabled.Get() ? "window " : "nowindow ";
  shown += time(form.StartTime()) + "-" + time(form.EndTime());
  // The alternative flag is shown only while the mode is on; a case expecting "nomode" says
  // nothing about that flag.
  shown +=
      form.ModeEnabled.Get() ? (form.AlternativeMode.Get() ? " mode alt" : " mode") : " nomode";
  // The key of a choice that is switched off is left out, so the cases do not pin down what stays
  // selected behind it.
  shown += " first " + (form.FirstChoiceEnabled.Get() ? form.SelectedFirstChoice.Get().Key : "off");
  shown +=
      " second " + (form.SecondChoiceEnabled.Get() ? form.SelectedSecondChoice.Get().Key : "off");
  shown += form.SubjectsEnabled.Get() ? " subjects" : " nosubjects";
  shown += std::string(" options") + (form.OptionAEnabled.Get() ? " A" : "") +
           (form.OptionBEnabled.Get() ? " B" : "");
  return shown;
}

// One row of the table test. A null Rights pointer means the form gets no rights object, and an
// empty Record means that it is given no record; both are cases of their own.
struct FormCase {
  const char* Name;
  std::shared_ptr<const TimeZone> Zone;
  std::shared_ptr<const RightsSet> Rights;
  std::optional<CoreRecord> Record;
  std::string Shown;
};

// Makes a record whose hours are text in universal time. By default both choices have keys and the
// mode has none, so a case names only what it varies.
CoreRecord Stored(std::optional<std::string> start, std::optional<std::string> end,
                  std::optional<std::string> mode = std::nullopt,
                  std::optional<std::string> first = std::string(Form::ChoiceKey3),
                  std::optional<std::string> second = std::string(Form::ChoiceKey4)) {
  CoreRecord record;
  record.WindowStartHour = std::move(start);
  record.WindowEndHour = std::move(end);
  record.ModeKey = std::move(mode);
  record.FirstChoiceKey = std::move(first);
  record.SecondChoiceKey = std::move(second);
  // One id is enough to switch the subjects on. It needs no matching row: the table test adds no
  // subjects at all.
  record.SubjectIds = std::vector<int64_t>{4};
  record.OptionA = false;
  record.OptionB = std::nullopt;
  return record;
}

TEST_F(LargeFormViewModelTest, AppliesRecordsToTheFormAsTheRightsAllow) {
  const auto plus2 = TimeZone::Fixed(platform::core::TimeSpan::FromHours(2));
  // Central European: UTC+1 in January.
  const auto daylight = TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3");
  // Stored hours are universal and the pickers are local. In UTC+2 the start 5 becomes 07:00 and
  // the end 20 becomes 22:59, as an end entry closes its hour; with one hour of offset they become
  // 06:00 and 21:59. An hour that is missing or not a number falls back to the first or last entry
  // and turns the window off, even if the other one is valid, as "3" giving 05:59 shows. Any mode
  // key in the cases other than ModeLiteral1, even "other", counts as the alternative mode.
  const std::vector<FormCase> cases = {
      {"no record", plus2, AllRights, std::nullopt,
       "nowindow 00:00-23:59 nomode first heatAlerts second healthAlerts nosubjects options A B"},
      {"a new record", plus2, AllRights, CoreRecord{},
       "nowindow 00:00-23:59 mode first heatAlerts second healthAlerts nosubjects options A B"},
      {"hours 5 to 20 in UTC+2", plus2, AllRights,
       Stored("5", "20", std::string(Form::ModeLiteral1)),
       "window 07:00-22:59 mode first mediumAlerts second highAlerts subjects options"},
      {"hours 5 to 20 in winter time", daylight, AllRights,
       Stored("5", "20", std::string(Form::ModeLiteral2)),
       "window 06:00-21:59 mode alt first mediumAlerts second highAlerts subjects options"},
      {"hours that are no numbers", plus2, AllRights, Stored("five", "", "other"),
       "nowindow 00:00-23:59 mode alt first mediumAlerts second highAlerts subjects options"},
      {"unknown and missing keys", plus2, AllRights,
       Stored(std::nullopt, "3", std::nullopt, "everything", std::nullopt),
       "nowindow 00:00-05:59 nomode first off second off subjects options"},
      {"rights off", plus2,
       std::make_shared<const RightsSet>(Rights({RightId::Launcher, RightId::ParameterSettings})),
       Stored("5", "20"), "window 07:00-22:59 nomode first off second off subjects options"},
      {"no rights object", plus2, nullptr, std::nullopt,
       "nowindow 00:00-23:59 nomode first off second off nosubjects options A B"},
  };
  for (const auto& formCase : cases) {
    SCOPED_TRACE(formCase.Name);
    // Has to come before the form, whose hour entries are made on construction from the current
    // day and zone.
    const platform::core::testing::TimeOverride time(
        DateTime(2024, 1, 10, 12, 0, 0, 0, DateTimeKind::Utc), formCase.Zone);
    Form form(formCase.Rights);
    form.ApplySettings(formCase.Record);
    EXPECT_EQ(Shown(form), formCase.Shown);
    EXPECT_EQ(form.SettingsApplied.Get(), formCase.Record.has_value()) << "only a record counts";
    // The pointer is tested first because the last case has no rights object.
    EXPECT_EQ(form.FirstChoiceAllowed.Get(), formCase.Rights && formCase.Rights->HasRight(1));
  }
  // Unusable hours and unknown keys are ordinary input for the form: none of the cases may log a
  // line.
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(LargeFormViewModelTest, EachLoadIsLetGoWhenItEnds) {
  Form form(AllRights);
  for (int i = 0; i < 3; ++i) form.Load();
  // The main loop has not run since the three calls, so all of them are expected to be still under
  // way; starting a load does not replace an earlier one.
  EXPECT_EQ(form.LoadsUnderWay(), 3u);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (form.LoadsUnderWay() > 0 && std::chrono::steady_clock::now() < giveUp) {
    MainLoop::Instance().RunUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(form.LoadsUnderWay(), 0u);
  EXPECT_TRUE(form.SettingsApplied.Get());
}

TEST_F(LargeFormViewModelTest, TheHoursAreTodaysLocalHoursAndHoldOnlyTheirEntries) {
  // 23:30 universal time plus two hours is 01:30 on the next day, so the entries must carry 11
  // January and not the 10th.
  const platform::core::testing::TimeOverride time(
      DateTime(2024, 1, 10, 23, 30, 0, 0, DateTimeKind::Utc),
      TimeZone::Fixed(platform::core::TimeSpan::FromHours(2)));
  Form form(AllRights);
  ASSERT_EQ(form.StartTimes.size(), 24u);
  for (int hour = 0; hour < 24; ++hour) {
    EXPECT_EQ(form.StartTimes[hour], DateTime(2024, 1, 11, hour, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(form.EndTimes[hour], DateTime(2024, 1, 11, hour, 59, 0, 0, DateTimeKind::Local));
  }
  int changes = 0;
  const auto counted =
      form.PropertyChanged().Subscribe([&](const platform::rx::PropertyChangeArgs& args) {
        // Counts the notices for the start only, so the later change of the end leaves the number
        // alone.
        changes += args.PropertyName == "StartTime";
      });
  // The first call moves the start from 00:00 to 03:00 and is one change; the second sets the same
  // value and raises nothing.
  form.SetStartTime(form.StartTimes[3]);
  form.SetStartTime(form.StartTimes[3]);
  EXPECT_EQ(form.StartTime(), form.StartTimes[3]);
  // 03:01 is no entry of the list, so the start falls back to the first one. That is the second
  // and last change counted.
  form.SetStartTime(form.StartTimes[3].AddMinutes(1));
  EXPECT_EQ(form.StartTime(), form.StartTimes[0]);
  // 03:00 is a start entry, but the end list has 03:59 instead, so the end falls back to its last
  // entry, 23:59.
  form.SetEndTime(form.StartTimes[3]);
  EXPECT_EQ(form.EndTime(), form.EndTimes[23]);
  EXPECT_EQ(changes, 2);
}

TEST_F(LargeFormViewModelTest, MarksAndSpecialFlagsFollowTheChoices) {
  Form form(AllRights);
  // Without a record the form selects its default choices, heatAlerts and healthAlerts, and both
  // of these count as special.
  form.ApplySettings(std::nullopt);
  EXPECT_EQ(form.FirstChoiceMark.Get(), Form::MarkOn);
  EXPECT_TRUE(form.FirstChoiceSpecial.Get());
  EXPECT_TRUE(form.SecondChoiceSpecial.Get());
  // Moves both choices to entries that are not special; the flags must follow the selection
  // without another call.
  form.SelectedFirstChoice.Set(form.FirstChoices[2]);
  form.SelectedSecondChoice.Set(form.SecondChoices[1]);
  EXPECT_FALSE(form.FirstChoiceSpecial.Get());
  EXPECT_FALSE(form.SecondChoiceSpecial.Get());
  form.OptionAEnabled.Set(false);
  form.SecondChoiceEnabled.Set(false);
  EXPECT_EQ(form.OptionAMark.Get(), Form::MarkOff);
  EXPECT_EQ(form.SecondChoiceMark.Get(), Form::MarkOff);
  EXPECT_EQ(Form(nullptr).SecondInfoText(), "A lower level brings more alerts.");

  // Set before the second form is built, so that this form finds the actions unavailable from the
  // start.
  actions_->Available = false;
  Form withoutActions(AllRights);
  withoutActions.ModeEnabled.Set(true);
  EXPECT_TRUE(withoutActions.ActionUnavailable());
  EXPECT_TRUE(withoutActions.ModeUnavailable.Get());
}

TEST_F(LargeFormViewModelTest, TheInfoTextsReadAsSentencesInEveryLanguage) {
  using T = TextResourceSet3;
  // Each text one sentence with its full stop; the later ones start with the space that parts
  // them from the sentence before.
  const std::regex first(R"([^ .][^.]*\.)");
  const std::regex later(R"( [^ .][^.]*\.)");
  for (const char* language : {"en", "de"}) {
    // The culture is shared by the whole process, so it is set before the form and the expected
    // texts are read.
    T::SetCulture(&platform::core::Culture::Get(language));
    Form form(AllRights);
    const std::pair<std::string, std::vector<std::optional<std::string>>> notes[] = {
        {form.FirstInfoText(), {T::FormText1(), T::FormText2(), T::FormText3()}},
        {form.SecondInfoText(), {T::FormText5(), T::FormText6(), T::FormText7()}},
    };
    for (const auto& [shown, parts] : notes) {
      std::string joined;
      for (const std::optional<std::string>& part : parts) {
        // While nothing has been joined the part must not start with a space; after that it must.
        // A missing text becomes an empty string, which matches neither pattern and so fails.
        EXPECT_TRUE(std::regex_match(part.value_or(""), joined.empty() ? first : later))
            << language << ": \"" << part.value_or("") << "\"";
        joined += part.value_or("");
      }
      EXPECT_EQ(shown, joined);
    }
    // Without the right both notes are one shared sentence.
    const Form plain(nullptr);
    EXPECT_TRUE(std::regex_match(plain.FirstInfoText(), first)) << language;
    EXPECT_EQ(plain.SecondInfoText(), plain.FirstInfoText());
  }
  // Puts the shared culture back for later tests. The checks above are not fatal, so this line is
  // reached even when one of them fails.
  T::SetCulture(nullptr);
}

TEST_F(LargeFormViewModelTest, SavesTheFormIntoTheStoredRecord) {
  AddSubjects();
  // In July this zone is two hours ahead of universal time, so the stored 5 shows as 7 and has to
  // be turned back into 5 by the save.
  const platform::core::testing::TimeOverride time(
      DateTime(2024, 7, 10, 12, 0, 0, 0, DateTimeKind::Utc),
      TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3"));
  CoreRecord stored = Stored("5", "20", std::string(Form::ModeLiteral1),
                             std::string(Form::ChoiceKey2), std::string(Form::ChoiceKey5));
  // These fields have no control to edit them in this test; they are set to show that a save
  // carries over the rest of the record.
  stored.TextOne = "registration-1";
  stored.TextTwo = "device-token";
  stored.TokenNumber = 7;
  registration_.PutRecord(stored);

  Form form(AllRights);
  // The subjects are there before any load, as the constructor reads them from the table.
  EXPECT_EQ(form.SubjectSelection.size(), 3u);
  Load(form);
  EXPECT_EQ(form.StartTime().Hour(), 7);
  EXPECT_EQ(form.FormTextOne.Get(), "registration-1");
  platform::async::Wait(form.SaveAsync());
  CoreRecord saved = registration_.StoredRecord().value();
  EXPECT_EQ(saved.WindowStartHour, "5");
  EXPECT_EQ(saved.WindowEndHour, "20");
  EXPECT_EQ(saved.ModeKey, Form::ModeLiteral1);
  EXPECT_EQ(saved.FirstChoiceKey, Form::ChoiceKey2);
  EXPECT_EQ(saved.SecondChoiceKey, Form::ChoiceKey5);
  // The ids come from the subject rows and not from the loaded record: its id 4 is gone, 10 was
  // added as not included, and 20 and 30 remain.
  EXPECT_EQ(saved.SubjectIds, (std::vector<int64_t>{20, 30}));
  EXPECT_EQ(saved.OptionA, false);
  // The record had no value for option B; the save writes the switch as it stands, so the absence
  // turns into false.
  EXPECT_EQ(saved.OptionB, false);
  EXPECT_EQ(saved.TextOne, "registration-1");
  EXPECT_EQ(saved.TokenNumber, 7);

  // Everything off: nothing is absent but the hours, mode and choices.
  form.HourWindowEnabled.Set(false);
  form.ModeEnabled.Set(false);
  form.FirstChoiceEnabled.Set(false);
  form.SecondChoiceEnabled.Set(false);
  form.SubjectsEnabled.Set(false);
  // Turned on while the rest goes off, to show that the option is saved on its own.
  form.OptionBEnabled.Set(true);
  platform::async::Wait(form.SaveAsync());
  saved = registration_.StoredRecord().value();
  EXPECT_FALSE(saved.WindowStartHour || saved.WindowEndHour || saved.ModeKey ||
               saved.FirstChoiceKey || saved.SecondChoiceKey);
  EXPECT_EQ(saved.SubjectIds, std::vector<int64_t>{});
  EXPECT_EQ(saved.OptionB, true);
}

// On a day the clocks change one universal hour has no local entry, so the picker shows the first
// or last one; leaving the page saves the stored hour back, and only a picked hour replaces it.
TEST_F(LargeFormViewModelTest, ADayTheClocksChangeKeepsTheStoredHoursUnlessPicked) {
  const auto central = TimeZone::FromPosixRule("CET-1CEST,M3.5.0,M10.5.0/3");
  // On 31 March local midnight is 23 universal time and the clocks jump at 1, so the day's 23
  // hours end with universal hour 21 and 22 has no entry. On 27 October the local 02:00 comes
  // twice, for universal 0 and 1, but has one entry, which leaves 0 without its own. The local
  // 05:00 is 3 in summer time and 4 in winter time.
  const struct {
    const char* Name;
    DateTime Now;
    std::string Stored;
    // The universal hour of the local 05:00 entry.
    std::string Picked;
  } days[] = {
      {"spring forward", DateTime(2024, 3, 31, 12, 0, 0, 0, DateTimeKind::Utc), "22", "3"},
      {"fall back", DateTime(2024, 10, 27, 12, 0, 0, 0, DateTimeKind::Utc), "0", "4"},
  };
  for (const auto& day : days) {
    SCOPED_TRACE(day.Name);
    const platform::core::testing::TimeOverride time(day.Now, central);
    registration_.PutRecord(Stored(day.Stored, day.Stored));
    Form form(AllRights);
    Load(form);
    // The window stays on although neither hour has an entry, unlike with hours that are not
    // numbers.
    EXPECT_TRUE(Shown(form).starts_with("window 00:00-23:59")) << Shown(form);
    platform::async::Wait(form.SaveAsync());
    CoreRecord saved = registration_.StoredRecord().value();
    EXPECT_EQ(saved.WindowStartHour, day.Stored);
    EXPECT_EQ(saved.WindowEndHour, day.Stored);

    // Only the start is picked, so the end must still be saved as the stored hour.
    form.SetStartTime(form.StartTimes[5]);
    platform::async::Wait(form.SaveAsync());
    saved = registration_.StoredRecord().value();
    EXPECT_EQ(saved.WindowStartHour, day.Picked);
    EXPECT_EQ(saved.WindowEndHour, day.Stored);
  }
}

TEST_F(LargeFormViewModelTest, SavesOnlyTheIncludedSubjectsAndNoChoiceTheRightsForbid) {
  AddSubjects();
  // Only the right for the second choice is held. The record below has keys for both, so the saved
  // one shows whether the first is dropped.
  Form form(std::make_shared<const RightsSet>(Rights({RightId::HealthAlerts})));
  form.ApplySettings(Stored("1", "2"));
  // Index 2 is subject 30; with 10 not included from the start, only 20 is left to save.
  form.SubjectSelection[2].Flag = false;
  platform::async::Wait(form.SaveAsync());
  const CoreRecord saved = registration_.StoredRecord().value();
  EXPECT_EQ(saved.SubjectIds, std::vector<int64_t>{20});
  EXPECT_FALSE(saved.FirstChoiceKey);
  EXPECT_EQ(saved.SecondChoiceKey, Form::ChoiceKey4);
}

TEST_F(LargeFormViewModelTest, AFailedSaveReachesTheCallerAndReleasesTheLock) {
  Form form(AllRights);
  registration_.Store->FailWrites = true;
  EXPECT_THROW(platform::async::Wait(form.SaveAsync()), std::runtime_error);
  // Taking the lock shows that the failed save gave it back. The task is polled with a deadline,
  // because waiting for a lock that was never released would not end.
  const platform::async::Task<> lock = registration_.Service->AcquireUpdateLockAsync();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!lock.IsCompleted() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::yield();
  EXPECT_TRUE(lock.IsCompleted());
  // Gives back the lock that this test took itself.
  registration_.Service->ReleaseUpdateLock();
}

// The device update holds the update lock across its registration's round trip, so a save made
// meanwhile waits; a form opened while it waits shows what that save stores, and saving that form
// keeps the edit.
TEST_F(LargeFormViewModelTest, AFormOpenedWhileASaveWaitsShowsWhatThatSaveStores) {
  CoreRecord stored;
  stored.ModeKey = std::string(Form::ModeLiteral1);
  registration_.PutRecord(stored);
  Form first(AllRights);
  Load(first);
  ASSERT_TRUE(first.ModeEnabled.Get());

  // The test plays the device update by holding the lock itself.
  platform::async::Wait(registration_.Service->AcquireUpdateLockAsync());
  first.ModeEnabled.Set(false);
  // The save must be started before the second form loads; otherwise that form could read the
  // record with the mode still on.
  const platform::async::Task<> firstSave = first.SaveAsync();
  Form second(AllRights);
  second.Load();
  MainLoop::Instance().RunUntilIdle();
  EXPECT_FALSE(second.SettingsApplied.Get()) << "no record while the save waits";
  registration_.Service->ReleaseUpdateLock();
  platform::async::Wait(firstSave);
  EXPECT_FALSE(registration_.StoredRecord()->ModeKey) << "after the first save";

  // The first load of this form may have finished by now or may still run; either one can satisfy
  // the wait, as both come after the save.
  Load(second);
  EXPECT_TRUE(Shown(second).find(" nomode ") != std::string::npos) << Shown(second);
  platform::async::Wait(second.SaveAsync());
  EXPECT_FALSE(registration_.StoredRecord()->ModeKey) << "after the second save";
}

TEST_F(LargeFormViewModelTest, ASubjectTableThatCannotBeReadFailsTheConstruction) {
  LocalDatabase::Connection().DropTable<DataRecord43>();
  EXPECT_ANY_THROW(Form{AllRights});
  // The database outlives this test, so the table is put back for the cleanup in TearDown and for
  // later tests.
  LocalDatabase::Connection().CreateTable<DataRecord43>();
}

TEST_F(LargeFormViewModelTest, ActionsRunTheDefaultUnlessThePlatformSaysItIsActive) {
  // An empty Active means that the platform gives no answer, which the form treats like false.
  struct ActionCase {
    bool Available;
    std::optional<bool> Active;
    std::vector<std::string> Calls;
  };
  // Each case makes two calls, one for the sound action and one for the default. Only a clear true
  // runs the specific action; otherwise the first call runs the default too, hence two equal
  // entries. If actions are unavailable nothing runs, even with Active true.
  const std::vector<ActionCase> cases = {
      {false, true, {}},
      {true, std::nullopt, {"RunDefault", "RunDefault"}},
      {true, false, {"RunDefault", "RunDefault"}},
      {true, true, {"RunFor(sound)", "RunDefault"}},
  };
  for (const auto& action : cases) {
    // The fake is shared by all the cases, so the calls of the case before must go.
    actions_->Calls.clear();
    actions_->Available = action.Available;
    actions_->Active = action.Active;
    Form form(AllRights);
    form.RunActionFor(std::string(Form::ActionKeySound));
    form.RunDefaultAction();
    EXPECT_EQ(actions_->Calls, action.Calls);
  }
  // Actions are still available from the last case, so the call is really tried. The failure must
  // not reach the caller, and the single line also proves that the cases above logged nothing.
  actions_->Fails = true;
  Form(AllRights).RunDefaultAction();
  EXPECT_EQ(ErrorLines(), 1);
}

}  // namespace
}  // namespace velkaro
