/*
 * Drives the large form page through a navigation page, with real taps and picks, and checks what
 * it shows, what its view model holds and what reaches the stored record. The fixture registers
 * fake or offline services before a page is opened, and its helpers address the form's parts by
 * their position in one stack. Opening starts an asynchronous load and leaving starts a save, so
 * tests either wait for the load or hold it back on purpose. The position list above the first
 * test is the key to the numbers used throughout.
 */
#include "pages/LargeFormPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/RoleValues.h"
#include "pages/views/ImageNames.h"
#include "platform/async/Wait.h"
#include "platform/core/Culture.h"
#include "platform/core/Enum.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/Picker.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackLayout.h"
#include "platform/ui/Switch.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "server/database/LocalDatabase.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeFormActions.h"
#include "tests/support/OfflineRegistration.h"
#include "tests/support/TemporaryLocalDatabase.h"
#include "viewmodels/IFormActionService.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::Locator;
using Form = LargeFormViewModel;

// The set stores rights by name, so each enum value is turned into its name first.
RightsSet AllRights() {
  RightsSet rights;
  for (const RightId right : {RightId::HeatAlerts, RightId::HealthAlerts, RightId::Launcher,
                              RightId::ParameterSettings}) {
    rights.RightNames->push_back(platform::core::EnumName(right));
  }
  return rights;
}

// The hours are stored as text. TextOne has no part in the window; it is there so that a test can
// see whether a save keeps the rest of the record.
CoreRecord StoredWindow() {
  CoreRecord record;
  record.WindowStartHour = "5";
  record.WindowEndHour = "20";
  record.TextOne = "reg-1";
  return record;
}

class LargeFormPageTest : public PageFixture {
 protected:
  // The base goes first, and the root is shown last, once the data and services a page may ask for
  // are in place.
  void SetUp() override {
    PageFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    auto& database = LocalDatabase::Connection();
    // The connection is shared beyond this fixture, so old rows are cleared first. The two rows
    // that follow give the item list exactly two entries, one flagged and one not.
    database.DeleteAll<DataRecord43>();
    database.InsertOrReplace(DataRecord43{.Number64 = 1, .Ref1 = "north", .Flag = true});
    database.InsertOrReplace(DataRecord43{.Number64 = 2, .Ref1 = "south", .Flag = false});
    Locator::Current().RegisterConstant<AsyncOperationsService>(registration.Service);
    Locator::Current().RegisterConstant<IFormActionService>(actions);
    // Toasts are kept in a single shared service, so leftovers from another test would upset the
    // counts below.
    platform::dialogs::DialogService::Instance().Reset();
    Show(navigation);
  }
  void TearDown() override {
    // Gives up the fixture's hold on the page and lets pending work run before the rows and the
    // base's set-up are taken away.
    page.reset();
    Settle();
    platform::dialogs::DialogService::Instance().Reset();
    LocalDatabase::Connection().DeleteAll<DataRecord43>();
    PageFixture::TearDown();
  }

  // Pushes a new page over the root; it starts a load as it appears.
  void Open() {
    // Each call makes a new page and replaces the held one, so the helpers below refer to the page
    // opened last. The load may still be running when this returns.
    page = std::make_shared<LargeFormPage>(context);
    (void)navigation->GetNavigation().Push(page, false);
    Settle();
  }
  // Opens the page and waits until the load has filled the form, so that no load overwrites
  // what the test sets.
  void OpenLoaded() {
    Open();
    RunUntil([this] { return page->ViewModel->SettingsApplied.Get(); });
  }
  // Pops the page but keeps the fixture's pointer to it, so a test can still read its view model
  // after it has gone.
  void Leave() {
    (void)navigation->GetNavigation().Pop(false);
    Settle();
  }

  // The casts are to references, so a page whose content is no longer a stack inside a scroll view
  // throws here instead of giving a null.
  ui::StackLayout& Stack() const {
    const auto& scroll = dynamic_cast<const ui::ScrollView&>(*page->Content());
    return dynamic_cast<ui::StackLayout&>(*scroll.Content());
  }
  ui::View& Child(std::size_t index) const { return *Stack().Children().at(index); }
  template <class T>
  T& Part(std::size_t child, std::size_t part) const {
    // Works for the rows only, since the child must itself be a stack. In the rows used here part
    // 1 is the switch and part 2 the button.
    return dynamic_cast<T&>(*dynamic_cast<ui::StackLayout&>(Child(child)).Children().at(part));
  }
  // Each child of the form: "-" hidden, "+" shown, a row as "r" with "s" for a shown switch and
  // "b" for a shown button.
  std::string Shown() const {
    // A visible title, a row with its switch shown and its button hidden, and a hidden picker give
    // "+ rs -". A visible row with neither control shown gives a bare "r".
    std::string shown;
    for (const auto& child : Stack().Children()) {
      if (!shown.empty()) shown += ' ';
      if (!child->IsVisible()) {
        shown += '-';
        continue;
      }
      const auto* row = dynamic_cast<const ui::StackLayout*>(child.get());
      if (!row) {
        shown += '+';
        continue;
      }
      shown += 'r';
      for (const auto& part : row->Children()) {
        if (!part->IsVisible()) continue;
        if (dynamic_cast<const ui::Switch*>(part.get())) shown += 's';
        if (dynamic_cast<const ui::Button*>(part.get())) shown += 'b';
      }
    }
    return shown;
  }

  testing::OfflineRegistration registration;
  const std::shared_ptr<testing::FakeFormActions> actions =
      std::make_shared<testing::FakeFormActions>();
  const std::shared_ptr<testing::FakeCurrentContext> context =
      std::make_shared<testing::FakeCurrentContext>(AllRights());
  // The root is an empty page, so the navigation stack has size 1 when no form is open.
  const std::shared_ptr<ui::NavigationPage> navigation =
      std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
  std::shared_ptr<LargeFormPage> page;
};

// Children: 0 title, 1 row 1, 2-5 window captions and pickers, 6 title, 7-8 rows 2-3, 9 title,
// 10 row 4, 11-12 choice caption and picker, 13 note, 14 title, 15-16 rows 5-6, 17-18 caption and
// picker, 19 note, 20 title, 21 row 7, 22 list caption, 23 list, 24 title, 25 row 8, 26-27 footer.
TEST_F(LargeFormPageTest, EachPartFollowsItsOwnFlag) {
  struct Case {
    const char* Name;
    bool ActionsAvailable;
    std::function<void(Form&)> Change;
    std::string Shown;
  };
  // One mark for each of the 28 children, so the position of a mark is the child's index: the
  // first "rs" is child 1 and the last is child 25.
  const std::string allOn = "+ rs + + + + + rs rs + rs + + + + rs rs + + + + rs + + + rs + +";
  const std::vector<Case> cases = {
      {"everything on", false, [](Form&) {}, allOn},
      {"buttons in place of the channel switches", true, [](Form&) {},
       "+ rs + + + + + rb rs + rb + + + + rb rs + + + + rs + + + rb + +"},
      {"no time window", false, [](Form& form) { form.HourWindowEnabled.Set(false); },
       "+ rs - - - - + rs rs + rs + + + + rs rs + + + + rs + + + rs + +"},
      {"channel sections hidden", false,
       [](Form& form) {
         // Takes away the titles and rows at 9-10, 14-15 and 24-25. The choice parts at 11-13 and
         // 17-19 stay, because they follow the enabled flags, which are still true.
         form.FirstChoiceAllowed.Set(false);
         form.SecondChoiceAllowed.Set(false);
         form.ExtraPermission.Set(false);
       },
       "+ rs + + + + + rs rs - - + + + - - rs + + + + rs + + - - + +"},
      {"channels off", false,
       [](Form& form) {
         // The rows at 10 and 15 stay so that their switches can be turned on again, while 11-13
         // and 16-19 go.
         form.FirstChoiceEnabled.Set(false);
         form.SecondChoiceEnabled.Set(false);
       },
       "+ rs + + + + + rs rs + rs - - - + rs - - - - + rs + + + rs + +"},
      {"no mode option, no items", false,
       [](Form& form) {
         // A false ModeUnavailable hides row 8, and a true one shows it. The item caption and list
         // at 22-23 go, but the title at 20 and the row at 21 stay.
         form.ModeUnavailable.Set(false);
         form.SubjectsEnabled.Set(false);
       },
       "+ rs + + + + + rs - + rs + + + + rs rs + + + + rs - - + rs + +"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Set before the page is made, so the page meets this value from the start.
    actions->Available = c.ActionsAvailable;
    OpenLoaded();
    Form& form = *page->ViewModel;
    // Puts the form into the same state for each case, whatever the load has filled in. It has to
    // follow the load, which would overwrite it, and come before the case's own change.
    for (auto* flag : {&form.HourWindowEnabled, &form.ModeUnavailable, &form.FirstChoiceAllowed,
                       &form.SecondChoiceAllowed, &form.ExtraPermission, &form.FirstChoiceEnabled,
                       &form.SecondChoiceEnabled, &form.FirstChoiceSpecial,
                       &form.SecondChoiceSpecial, &form.SubjectsEnabled}) {
      flag->Set(true);
    }
    c.Change(form);
    Settle();
    EXPECT_EQ(Shown(), c.Shown);
    Leave();
  }
}

TEST_F(LargeFormPageTest, BothNotesWrapAndTheItemsKeepTheirFlagsWhileHidden) {
  OpenLoaded();
  Form& form = *page->ViewModel;
  form.FirstChoiceEnabled.Set(true);
  form.SecondChoiceEnabled.Set(true);
  form.SelectedSecondChoice.Set(form.SecondChoices[0]);
  form.SubjectsEnabled.Set(true);
  Settle();
  // Taken after settling, so that the picture holds the flags set above.
  const auto image = Screenshot();
  for (const std::size_t note : {13u, 19u}) {
    ASSERT_TRUE(Child(note).IsVisible());
    const auto& label =
        dynamic_cast<const ui::Label&>(*dynamic_cast<const ui::Frame&>(Child(note)).Content());
    EXPECT_EQ(label.GetLineBreakMode(), ui::LineBreakMode::WordWrap);
    // Inside the frame's padding, clear of the text.
    const ui::Rect bounds = ui::Harness::WindowBounds(Child(note));
    EXPECT_TRUE(platform::render::testing::Near(
        image.PixelAt(static_cast<int>(bounds.X) + 2, static_cast<int>(bounds.Y) + 2),
        RoleValues::FormNoteBackground));
  }
  EXPECT_TRUE(ShowsText(image, Text(TextResourceSet1::TimeWindowSectionText())));

  auto& list = dynamic_cast<ui::ListView&>(Child(23));
  ASSERT_EQ(list.Items().size(), 2u);
  // Item 1 is the row stored with a false flag, and the second part of its cell is the switch, so
  // one tap has to make the flag true.
  auto& south = dynamic_cast<ui::Switch&>(
      *dynamic_cast<ui::StackLayout&>(
           *dynamic_cast<const ui::ViewCell&>(*list.CellForItem(1)).View())
           .Children()
           .at(1));
  ASSERT_TRUE(harness.Tap(south));
  EXPECT_TRUE(form.SubjectSelection[1].Flag) << "the item switch writes the subject's flag";
  form.SubjectsEnabled.Set(false);
  Settle();
  EXPECT_FALSE(list.IsVisible());
  // Item 0 was stored as true and item 1 was tapped to true; hiding the list must clear neither.
  EXPECT_TRUE(form.SubjectSelection[0].Flag);
  EXPECT_TRUE(form.SubjectSelection[1].Flag);
}

// The window's times read as the culture writes times of day.
TEST_F(LargeFormPageTest, TheWindowPickersShowTheCulturesTimes) {
  const struct {
    const char* culture;
    const char* first;
    const char* last;
  } cases[] = {{"en", "12:00 AM", "11:59 PM"}, {"de", "00:00", "23:59"}};
  for (const auto& c : cases) {
    // Chosen before the page opens, so that its pickers are filled under this culture. The earlier
    // page stays beneath the new one, and the helpers read the new one.
    platform::core::Culture::SetCurrent(platform::core::Culture::Get(c.culture));
    OpenLoaded();
    EXPECT_EQ(dynamic_cast<ui::Picker&>(Child(3)).DisplayTexts().front(), c.first) << c.culture;
    EXPECT_EQ(dynamic_cast<ui::Picker&>(Child(5)).DisplayTexts().back(), c.last) << c.culture;
  }
  // The culture is global, and other tests here expect times such as "00:00".
  platform::core::Culture::SetCurrent(platform::core::Culture::Invariant());
}

TEST_F(LargeFormPageTest, SwitchesAndPickersWriteTheFormBack) {
  actions->Available = false;
  OpenLoaded();
  Form& form = *page->ViewModel;
  form.HourWindowEnabled.Set(true);
  form.FirstChoiceEnabled.Set(true);
  form.SecondChoiceEnabled.Set(true);
  Settle();

  // The starting value comes from the load, so the test compares against it and does not assume on
  // or off.
  const bool mode = form.ModeEnabled.Get();
  ASSERT_TRUE(harness.Tap(Part<ui::Switch>(7, 1)));
  EXPECT_NE(form.ModeEnabled.Get(), mode);

  auto& start = dynamic_cast<ui::Picker&>(Child(3));
  EXPECT_EQ(start.DisplayTexts().front(), "00:00");
  EXPECT_EQ(dynamic_cast<ui::Picker&>(Child(5)).DisplayTexts().back(), "23:59");
  // The start times begin at midnight and go by whole hours, so "07:00" is entry 7.
  ASSERT_TRUE(harness.Pick(start, "07:00"));
  EXPECT_EQ(form.StartTime(), form.StartTimes[7]);

  auto& first = dynamic_cast<ui::Picker&>(Child(12));
  EXPECT_EQ(first.DisplayTexts(),
            (std::vector<std::string>{form.FirstChoices[0].Text, form.FirstChoices[1].Text,
                                      form.FirstChoices[2].Text}));
  ASSERT_TRUE(harness.Pick(first, form.FirstChoices[2].Text));
  EXPECT_EQ(form.SelectedFirstChoice.Get(), form.FirstChoices[2]);
  // The other direction: a choice set on the form moves the picker, here to index 1.
  form.SelectedSecondChoice.Set(form.SecondChoices[1]);
  EXPECT_EQ(dynamic_cast<ui::Picker&>(Child(18)).SelectedIndex(), 1);

  // The icon can be read although the button is hidden, as it is while the actions are not
  // available.
  const auto image = [this](std::size_t row) {
    return Part<ui::Button>(row, 2).ImageSource().File;
  };
  EXPECT_EQ(image(7), ImageNames::FormSettings);
  EXPECT_EQ(image(10), ImageNames::ChannelOn);
  // No settling in between: the icon has to follow the flag at once.
  form.FirstChoiceEnabled.Set(false);
  EXPECT_EQ(image(10), ImageNames::ChannelOff);
}

TEST_F(LargeFormPageTest, TheFourButtonsPassTheirKeys) {
  actions->Active = true;
  Open();
  // The taps go down the form, so the calls are expected in this order: row 7 runs the default
  // action, and rows 10, 15 and 25 pass the sound, banner and lock screen keys.
  for (const std::size_t row : {7u, 10u, 15u, 25u}) {
    ASSERT_TRUE(harness.Tap(Part<ui::Button>(row, 2)));
  }
  EXPECT_EQ(actions->Calls, (std::vector<std::string>{
                                "RunDefault", "RunFor(" + std::string(Form::ActionKeySound) + ")",
                                "RunFor(" + std::string(Form::ActionKeyBanner) + ")",
                                "RunFor(" + std::string(Form::ActionKeyLockScreen) + ")"}));
}

TEST_F(LargeFormPageTest, LoadsOnEveryAppearingAndSavesOnLeaving) {
  registration.PutRecord(StoredWindow());
  OpenLoaded();
  Form& form = *page->ViewModel;
  EXPECT_TRUE(form.HourWindowEnabled.Get());
  // The stored start hour had turned the window on, so this tap turns it off.
  ASSERT_TRUE(harness.Tap(Part<ui::Switch>(1, 1)));
  EXPECT_FALSE(form.HourWindowEnabled.Get());

  (void)navigation->GetNavigation().Push(std::make_shared<ui::ContentPage>(), false);
  // Covering the page with another counts as leaving. The save runs in the background, so the test
  // waits until the start hour is gone from the record, which is how a window turned off is
  // stored.
  RunUntil([this] { return !registration.StoredRecord()->WindowStartHour.has_value(); });
  EXPECT_EQ(registration.StoredRecord()->TextOne, "reg-1") << "the rest of the record stays";

  // Changes the record while the form is covered. The same page then appears again, and its window
  // can turn on only if it loads anew.
  registration.PutRecord(StoredWindow());
  (void)navigation->GetNavigation().Pop(false);
  RunUntil([&form] { return form.HourWindowEnabled.Get(); });
  EXPECT_EQ(ErrorLines(), 0u);
}

// The load waits for the update lock, held here as a save waiting for the server holds it, so the
// record comes only after the page has gone.
TEST_F(LargeFormPageTest, LeavingBeforeTheRecordCameSavesNothingAndSaysSoOnlyAfterAnEdit) {
  registration.PutRecord(StoredWindow());
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unchanged");
    // Toasts and logs are cleared for each pass, so the counts below belong to that pass alone.
    platform::dialogs::DialogService::Instance().Reset();
    logs->Clear();
    // Taken before the page opens, which keeps the load waiting. Waiting for a filled form here
    // would never end, hence the plain open.
    platform::async::Wait(registration.Service->AcquireUpdateLockAsync());
    Open();
    EXPECT_FALSE(page->ViewModel->SettingsApplied.Get());
    if (edited) {
      ASSERT_TRUE(harness.Tap(Part<ui::Switch>(1, 1)));
    }
    Leave();
    // Released only after the page has gone, so the record arrives too late to be edited or saved.
    registration.Service->ReleaseUpdateLock();
    RunUntil([this] { return page->ViewModel->SettingsApplied.Get(); });
    // In the edited pass the window had been tapped, so a save of the unfilled form could have
    // replaced this hour.
    EXPECT_EQ(registration.StoredRecord()->WindowStartHour, "5");
    const auto records = logs->Records();
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const auto& record) {
      return record.LoggerName == "LargeFormPage";
    })) << "the skipped save is logged";
    const auto toasts = platform::dialogs::DialogService::Instance().Toasts();
    // Without an edit nothing of the user's is lost, so the skipped save is logged but not told.
    ASSERT_EQ(toasts.size(), edited ? 1u : 0u);
    if (edited) {
      EXPECT_EQ(toasts.front().Text, Text(TextResourceSet1::LargeFormNotSavedText()));
    }
    EXPECT_EQ(ErrorLines(), 0u);
  }
}

TEST_F(LargeFormPageTest, AFailedSaveIsLoggedAndToldInAToast) {
  // The load has to finish first, or leaving would skip the save and no write would be tried. The
  // store is made to fail after that.
  OpenLoaded();
  registration.Store->FailWrites = true;
  Leave();
  RunUntil([] { return !platform::dialogs::DialogService::Instance().Toasts().empty(); });
  EXPECT_EQ(platform::dialogs::DialogService::Instance().Toasts().front().Text,
            Text(TextResourceSet1::LargeFormNotSavedText()));
  EXPECT_GE(ErrorLines(), 1u);
  // Only the root is left: a failed save does not hold the page open or bring it back.
  EXPECT_EQ(navigation->GetNavigation().NavigationStack().size(), 1u);
}

}  // namespace
}  // namespace velkaro::test
