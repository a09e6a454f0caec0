/*
 * Opens the settings page with a chosen set of rights and reads its table back as plain text
 * lines, so whole sections can be compared at once. The fixture puts fake services into the
 * locator, clears what earlier tests stored and shows a navigation page whose root is an empty
 * page; Open then pushes the settings page onto it. Further tests follow the temperature unit
 * between picker, view model and cache, and count the notification forms on the stack when the
 * button is pressed once, twice, or just before the page leaves. Texts and the unit live in shared
 * state, which is why setup and teardown reset them.
 */
#include "pages/TableFormPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/TemperatureChartBuilder.h"
#include "pages/LargeFormPage.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Culture.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/ContentView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/TableView.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "server/database/LocalDatabase.h"
#include "settings/AppObjectCache.h"
#include "settings/IApiEnvironmentService.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/OfflineRegistration.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::Locator;

platform::cache::CacheStore& UnitStore() {
  // Called on each access, so no test depends on another one having initialised the cache first.
  AppObjectCache::EnsureInitialized();
  return platform::cache::ObjectCache::UserAccount();
}

// Taken from the chart builder, so that the tests write and clear the unit under the key used
// there.
const std::string UnitKey(TemperatureChartBuilder::TemperatureUnitKey);

RightsSet Rights(std::vector<std::string> names) {
  RightsSet rights;
  rights.RightNames = std::move(names);
  return rights;
}

class TableFormPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    testing::TemporaryLocalDatabase::EnsureOpen();
    // The database has to be open by now. The rows go because it may still hold those of an
    // earlier test.
    LocalDatabase::Connection().DeleteAll<DataRecord43>();
    // A unit stored by an earlier test would otherwise preselect the picker, which the tests
    // expect at index 0. Invalidate is asynchronous, so the wait makes sure that the entry is gone
    // before a page is opened.
    platform::async::Wait(UnitStore().Invalidate(UnitKey));
    shell->StoredUserName = "tester";
    auto& locator = Locator::Current();
    locator.RegisterConstant<IShellStateService>(shell);
    locator.RegisterConstant<IApiEnvironmentService>(
        std::make_shared<testing::FakeApiEnvironment>("https://server.example/velkaro.api"));
    locator.RegisterConstant<AsyncOperationsService>(registration.Service);
    Show(navigation);
  }
  void TearDown() override {
    page.reset();
    // The culture is set on the class, not on the page, so a German run would carry over into the
    // tests that follow.
    TextResourceSet1::SetCulture(nullptr);
    TextResourceSet3::SetCulture(nullptr);
    PageFixture::TearDown();
  }

  void Open(RightsSet rights) {
    // Each call creates and pushes another page, and the member then refers to the newest. A test
    // that opens twice has both on the stack.
    page = TableFormPage::Create(std::make_shared<testing::FakeCurrentContext>(std::move(rights)));
    (void)navigation->GetNavigation().Push(page, false);
    Settle();
  }
  // The parameter rows: a header as "# text", an entry as "name=value".
  std::vector<std::string> ParameterRows() const {
    std::vector<std::string> rows;
    for (const auto& cell : page->ParameterSection->Cells()) {
      const auto& view = dynamic_cast<const ui::ViewCell&>(*cell).View();
      // Headers and entries are told apart by their view: a ContentView wraps a header's label, a
      // Grid holds the name at child 0 and the value at child 1. The pointer cast gives null for
      // the Grid, and the code goes on to the entry case.
      if (const auto* header = dynamic_cast<const ui::ContentView*>(view.get())) {
        rows.push_back("# " + dynamic_cast<const ui::Label&>(*header->Content()).Text());
        continue;
      }
      const auto& labels = dynamic_cast<const ui::Grid&>(*view).Children();
      rows.push_back(dynamic_cast<const ui::Label&>(*labels.at(0)).Text() + "=" +
                     dynamic_cast<const ui::Label&>(*labels.at(1)).Text());
    }
    return rows;
  }
  // The first two sections: the title, then each information row as "caption: value".
  std::vector<std::string> InfoRows() const {
    std::vector<std::string> rows;
    // Limited to the first two sections; at() throws if the page has fewer, which fails the test
    // and also covers the plain index below it.
    const auto& sections = dynamic_cast<const ui::TableView&>(*page->Content()).Root();
    for (std::size_t s = 0; s < 2; ++s) {
      rows.push_back("# " + sections.at(s)->Title());
      for (const auto& cell : sections[s]->Cells()) {
        const auto& grid =
            dynamic_cast<const ui::Grid&>(*dynamic_cast<const ui::ViewCell&>(*cell).View());
        const auto* value = dynamic_cast<const ui::Label*>(grid.Children().at(1).get());
        if (!value) continue;  // the unit row holds its picker
        rows.push_back(dynamic_cast<const ui::Label&>(*grid.Children()[0]).Text() + ": " +
                       value->Text());
      }
    }
    return rows;
  }
  std::size_t LargeFormPages() const {
    std::size_t count = 0;
    for (const auto& shown : navigation->GetNavigation().NavigationStack()) {
      // The comparison adds 1 for a form and 0 for any other page, so forms lying under other
      // pages count as well.
      count += dynamic_cast<const LargeFormPage*>(shown.get()) != nullptr;
    }
    return count;
  }

  const std::shared_ptr<testing::FakeShellState> shell =
      std::make_shared<testing::FakeShellState>();
  testing::OfflineRegistration registration;
  // The empty root page is the first of the stack: with the settings page and two forms on top,
  // the stack holds four.
  const std::shared_ptr<ui::NavigationPage> navigation =
      std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
  std::shared_ptr<TableFormPage> page;
};

TEST_F(TableFormPageTest, ParameterGroupsFollowTheParameterRight) {
  // Any right but the one for parameters will do here: what remains is a single header that says
  // there is no access.
  Open(Rights({"Charts"}));
  EXPECT_EQ(ParameterRows(),
            std::vector<std::string>{"# " + Text(TextResourceSet3::NoAccessText())})
      << "a header without entries";

  Open(Rights({"ParameterSettings"}));
  const auto rows = ParameterRows();
  const auto& sections = page->ViewModel->Sections();
  ASSERT_EQ(sections.size(), 2u);
  // Two headers plus the entries of both sections. With 3 entries in the first, the second header
  // stands at index 1 + 3 = 4.
  ASSERT_EQ(rows.size(), 2 + sections[0].Entries.size() + sections[1].Entries.size());
  EXPECT_EQ(rows.front(), "# " + sections[0].Header);
  EXPECT_EQ(rows[1], sections[0].Entries[0].Label + "=" + sections[0].Entries[0].Value);
  EXPECT_EQ(rows[1 + sections[0].Entries.size()], "# " + sections[1].Header);
  EXPECT_EQ(rows.back(), sections[1].Entries.back().Label + "=" + sections[1].Entries.back().Value);
}

TEST_F(TableFormPageTest, ShowsTheAccountAndTheUnitAndTheGroups) {
  Open(Rights({"ParameterSettings"}));
  const auto image = Screenshot();
  EXPECT_EQ(page->Title(), Text(TextResourceSet3::SettingsTitleText()));
  for (const auto& text : {Text(TextResourceSet1::TableFormSecondCaptionText()),
                           std::string("https://server.example/velkaro.api"), std::string("tester"),
                           Text(TextResourceSet1::TableFormFourthCaptionText()),
                           Text(TextResourceSet1::NotificationSettingsButtonText())}) {
    EXPECT_TRUE(ShowsText(image, text)) << text;
  }
  // Found by name, it must be the same object as the member, not merely a picker that looks alike.
  EXPECT_EQ(harness.FindByName("OptionPicker"), page->OptionPicker);
  EXPECT_EQ(page->OptionPicker->DisplayTexts(), page->ViewModel->TemperatureUnits.Get());
}

// Each caption names what the value under it shows, in either language.
TEST_F(TableFormPageTest, EachInfoRowsCaptionNamesItsValue) {
  const std::string server = "https://server.example/velkaro.api";
  const struct {
    const char* culture;
    std::vector<std::string> rows;
  } cases[] = {
      {"en",
       {"# Overview", "On this page: Account, notifications and parameters", "# Account",
        "Server: " + server, "User: tester"}},
      {"de",
       {"# Übersicht", "Auf dieser Seite: Konto, Benachrichtigungen und Parameter", "# Konto",
        "Server: " + server, "Benutzer: tester"}},
  };
  for (const auto& c : cases) {
    // Both resource sets supply texts to this page, and both are switched before Open, so that the
    // page is built in the language under test.
    TextResourceSet1::SetCulture(&platform::core::Culture::Get(c.culture));
    TextResourceSet3::SetCulture(&platform::core::Culture::Get(c.culture));
    Open(Rights({}));
    EXPECT_EQ(InfoRows(), c.rows) << c.culture;
  }
}

TEST_F(TableFormPageTest, ThePickerSetsTheUnitAndFollowsTheStoredOne) {
  Open(Rights({}));
  EXPECT_EQ(page->OptionPicker->SelectedIndex(), 0);
  const auto units = page->ViewModel->TemperatureUnits.Get();
  // Index 1 is Fahrenheit and index 0 the other unit. Picking both in turn shows that the choice
  // is written in either direction.
  ASSERT_TRUE(harness.Pick(*page->OptionPicker, units[1]));
  EXPECT_TRUE(page->ViewModel->UseFahrenheit.Get());
  ASSERT_TRUE(harness.Pick(*page->OptionPicker, units[0]));
  EXPECT_FALSE(page->ViewModel->UseFahrenheit.Get());
  page->OptionPicker->SetSelectedIndex(-1);
  EXPECT_FALSE(page->ViewModel->UseFahrenheit.Get()) << "no selection chooses nothing";

  // Written straight to the cache, past the page, so the new page can know it just from there.
  platform::async::Wait(UnitStore().Insert(UnitKey, true));
  Open(Rights({}));
  // The stored unit is read asynchronously, so the selection may change after Open has returned.
  RunUntil([this] { return page->OptionPicker->SelectedIndex() == 1; });
  EXPECT_TRUE(page->ViewModel->UseFahrenheit.Get());
}

TEST_F(TableFormPageTest, EachExecutionOpensOneNotificationSettingsForm) {
  Open(Rights({}));
  ASSERT_TRUE(
      harness.Tap(*harness.FindByText(Text(TextResourceSet1::NotificationSettingsButtonText()))));
  Settle();
  EXPECT_EQ(LargeFormPages(), 1u);
  // The command is run directly because the first form now covers the button. By this time the
  // first push has ended, so a second form is allowed.
  page->ViewModel->NoOpCommand()->Execute().Launch();
  Settle();
  EXPECT_EQ(LargeFormPages(), 2u);
  EXPECT_EQ(navigation->GetNavigation().NavigationStack().size(), 4u);
  EXPECT_EQ(ErrorLines(), 0u);
}

// A press while the form is pushed opens no second one.
TEST_F(TableFormPageTest, APressWhileTheFormOpensOpensNoSecond) {
  Open(Rights({}));
  const auto button = harness.FindByText(Text(TextResourceSet1::NotificationSettingsButtonText()));
  ASSERT_TRUE(harness.Tap(*button));
  // The second tap follows without settling, so the first form's push is not finished yet.
  ASSERT_TRUE(harness.Tap(*button));
  Settle();
  EXPECT_EQ(LargeFormPages(), 1u);
  EXPECT_EQ(ErrorLines(), 0u);
}

// The button's result comes a turn after the tap: by then a target may have popped the form, or
// a new session's main page replaced its navigation.
TEST_F(TableFormPageTest, AResultOnceThePageHasLeftItsShownNavigationOpensNothing) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "popped");
    Show(navigation);
    Open(Rights({}));
    ASSERT_TRUE(
        harness.Tap(*harness.FindByText(Text(TextResourceSet1::NotificationSettingsButtonText()))));
    // This runs between the tap and Settle, exactly while the button's result is still pending. In
    // one round the page leaves the stack; in the other it stays on its stack, but the window
    // shows something else.
    if (replaced) {
      Show(std::make_shared<ui::ContentPage>());
    } else {
      (void)navigation->GetNavigation().PopToRoot(false);
    }
    Settle();
    EXPECT_EQ(LargeFormPages(), 0u);
    EXPECT_EQ(ErrorLines(), 0u);
    // There must be no dialog to dismiss: the late result is dropped quietly instead of ending in
    // an alert. PopToRoot then removes the page that the replaced round leaves on the stack.
    EXPECT_FALSE(harness.DismissDialog()) << "an error alert";
    (void)navigation->GetNavigation().PopToRoot(false);
  }
}

}  // namespace
}  // namespace velkaro::test
