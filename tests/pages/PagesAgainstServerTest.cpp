/*
 * Runs pages on the real client against a development server in the same process, and so covers
 * the path from the server's answer to the drawn page. Each test registers the services its page
 * needs, creates and shows the page, then runs the main loop until a condition on the view model
 * or the dialog queue holds. Only then does it look at the picture and the state. The tests cover
 * lists, charts, tabs and the sign-in with its failures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pages/AppPages.h"
#include "pages/CellListPage.h"
#include "pages/DayPeriodPage.h"
#include "pages/LoginPage.h"
#include "pages/TabContainerPage.h"
#include "pages/TwoTabPage.h"
#include "pages/views/LayoutValues.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Wait.h"
#include "platform/locator/Locator.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Grid.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialog.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/ShellStateService.h"
#include "settings/IApiEnvironmentService.h"
#include "tests/pages/support/PageScreen.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/support/DevServerFixture.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/TemporaryLocalDatabase.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::locator::Locator;
using platform::render::testing::Near;

// Pages on the app's real client, against the development server in this process.
class PagesAgainstServerTest : public testing::DevServerFixture, public PageScreen {
 protected:
  // The base fixture comes first, because it supplies the provider that is registered here.
  void SetUp() override {
    DevServerFixture::SetUp();
    Locator::Current().RegisterConstant<IServerApiClientProvider>(serverProvider);
  }
  void TearDown() override {
    // The page is taken down and the loop drained before the locator and the server go, so that
    // work still queued by a page doesn't run without them.
    application.SetMainPage(nullptr);
    platform::async::MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    DevServerFixture::TearDown();
  }
};

TEST_F(PagesAgainstServerTest, TheDayPeriodPageShowsTheEntitysEntriesOnTheirColours) {
  auto entity = std::make_shared<MainEntityRecord>();
  entity->Number1 = 4;
  const auto page = DayPeriodPage::Create(entity);
  Show(page);
  // The load runs on the main loop, so the test keeps it turning until entries have arrived.
  RunUntil([&] { return !page->ViewModel->EventData()->IsEmpty(); });

  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->PeriodList));
  const auto& entries = *page->ViewModel->EventData();
  const auto& cells = page->PeriodList->RealizedCells();
  ASSERT_FALSE(cells.empty());
  // Bounded by both counts, since the list may have made cells for only some of the entries.
  for (std::size_t row = 0; row < cells.size() && row < entries.Count(); ++row) {
    const ui::Rect bounds = ui::Harness::WindowBounds(*cells[row]);
    // Rows further down lie outside the picture, so their probe point couldn't be read.
    if (bounds.Y + 2 >= Window.Height) break;
    // The probe sits two units in from the row's top left corner, where the row's background shows
    // and not its text.
    EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(bounds.X + 2), static_cast<int>(bounds.Y + 2)),
                     entries.At(row).StatusColor()))
        << "row " << row;
  }
  EXPECT_TRUE(ShowsText(image, entries.At(0).StatusText()));
}

TEST_F(PagesAgainstServerTest, TheTwoTabPageTitlesItselfWithTheLatestResultOfItsLevelChart) {
  testing::TemporaryLocalDatabase::EnsureOpen();
  auto subject = std::make_shared<TextMappedRecord>();
  // The first of the server's subjects.
  subject->Number64 = 1001;
  subject->Key = "east wing";
  const auto page = TwoTabPage::Create(subject);
  Show(std::make_shared<ui::NavigationPage>(page));
  const auto& model = *page->FirstTab->ViewModel;
  // Data alone isn't enough: both commands must be ready to run again, which shows that no load is
  // under way, and the title must have been set.
  RunUntil([&] {
    return model.Data.Get() && model.LoadCommand()->CanExecuteNow() &&
           model.RefreshCommand()->CanExecuteNow() && !page->Title().empty();
  });
  Settle();

  EXPECT_FALSE(model.Data.Get()->Items.empty());
  // The title is the subject's text with the latest result in brackets, so a result of 7 ends it
  // with " (7)".
  EXPECT_EQ(page->Title(),
            subject->DisplayText() + " (" + std::to_string(model.Data.Get()->LatestResult) + ")");
  const auto image = Screenshot();
  // Ink is measured against the chart's own background, so the plain background doesn't count as a
  // drawn chart.
  EXPECT_TRUE(HasInk(image, *page->FirstTab->Content(), LayoutValues::ChartBackground));
  EXPECT_TRUE(TabsShown(image, *page));
}

TEST_F(PagesAgainstServerTest, ARefusedPasswordShowsTheErrorAlert) {
  auto shell = std::make_shared<ShellStateService>(auxProvider);
  // The service is registered only once it is ready, so the page never meets it half set up.
  platform::async::Wait(shell->Ready());
  Locator::Current().RegisterConstant<IShellStateService>(shell);
  Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
  Locator::Current().RegisterConstant<IAppPages>(std::make_shared<AppPages>());
  const auto page = LoginPage::Create();
  Show(page);

  page->ViewModel->UserName.Set(std::string(UserName));
  // The user name is right and only the password is wrong, so the refusal comes from the password.
  page->ViewModel->Password.Set(std::string("wrong"));
  Settle();
  ASSERT_TRUE(harness.Tap(*page->SignInButton));
  // The answer arrives later through the loop, and the queued dialog is the sign that the attempt
  // has ended.
  RunUntil([] { return ui::PageDialogQueue::Instance().Front() != nullptr; });

  const auto alert = ui::PageDialogQueue::Instance().Front();
  EXPECT_EQ(alert->Title(), TextResourceSet3::ErrorTitleText().value_or(""));
  ASSERT_TRUE(harness.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  Settle();
  // A refused sign-in must leave no credentials behind.
  EXPECT_FALSE(shell->HasCredentials());
  // The refusal leads back to a sign-in page, whichever one shows.
  const auto shown = harness.ShownPages();
  EXPECT_NE(std::dynamic_pointer_cast<LoginPage>(shown.back()), nullptr);
}

TEST_F(PagesAgainstServerTest, ASignInAnswered500ShowsTheErrorAndTheLoginPageStays) {
  auto shell = std::make_shared<ShellStateService>(auxProvider);
  platform::async::Wait(shell->Ready());
  Locator::Current().RegisterConstant<IShellStateService>(shell);
  Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
  Locator::Current().RegisterConstant<IAppPages>(std::make_shared<AppPages>());
  const auto page = LoginPage::Create();
  Show(page);
  // Set after the page is shown and before the button is tapped. A count of 100 leaves room for
  // repeated calls, so a second attempt by the client would fail as well.
  server->Fault("AuxOperation", {.Count = 100, .Status = 500});

  page->ViewModel->UserName.Set(std::string(UserName));
  page->ViewModel->Password.Set(std::string(Password));
  Settle();
  ASSERT_TRUE(harness.Tap(*page->SignInButton));
  RunUntil([] { return ui::PageDialogQueue::Instance().Front() != nullptr; });

  // The server's failure reaches the user as the error alert over the page.
  const auto alert = ui::PageDialogQueue::Instance().Front();
  EXPECT_EQ(alert->Title(), TextResourceSet3::ErrorTitleText().value_or(""));
  EXPECT_EQ(alert->Message(), TextResourceSet3::ErrorMessageText().value_or(""));
  const auto image = Screenshot();
  const platform::ui::Point centre{Window.Width / 2, Window.Height / 2};
  // The point lies 120 units left of the window's centre and must have the dialog's background
  // colour, within a tolerance of 3.
  EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(centre.X - 120), static_cast<int>(centre.Y)),
                   renderer.Theme().DialogBackground, 3))
      << "the alert is drawn over the page";
  ASSERT_TRUE(harness.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  Settle();

  // Unlike a refused password, it does not lead to a new sign-in page: this one stays, as filled
  // in, ready for another try.
  EXPECT_FALSE(shell->HasCredentials());
  // Compares the page object itself, so a new sign-in page that looks the same would fail.
  EXPECT_EQ(harness.ShownPages().back(), page);
  EXPECT_EQ(page->ViewModel->UserName.Get(), UserName);
  EXPECT_TRUE(page->SignInButton->IsEnabled());
}

TEST_F(PagesAgainstServerTest, TheStartPageListsTheUsersWorkspacesAndOpensTheTappedOne) {
  Locator::Current().RegisterConstant<IShellStateService>(shellState);
  // The fake stands in for the app's pages and counts the loading pages asked for, so the test can
  // see that a tap opens a workspace without building the real page.
  const auto pages = std::make_shared<testing::FakeAppPages>();
  Locator::Current().RegisterConstant<IAppPages>(pages);
  const auto page = CellListPage::Create();
  Show(std::make_shared<ui::NavigationPage>(page));
  // The list is ready when loading has ended. Its rows are checked only after that.
  RunUntil([&] { return !page->ViewModel->IsLoading.Get(); });

  const auto image = Screenshot();
  EXPECT_TRUE(RowsStacked(image, *page->EntryList));
  for (const char* name : {"North site", "South site", "Laboratory"}) {
    EXPECT_TRUE(ShowsText(image, name)) << name;
  }
  // Capitals show that the filter ignores case: "SITE" keeps North site and South site and drops
  // Laboratory.
  page->EntryFilterBar->SetText("SITE");
  Settle();
  ASSERT_EQ(page->EntryList->Items().size(), 2u);
  // Row 1 is counted in the filtered list, which makes it South site.
  harness.TapRow(*page->EntryList, 1);
  RunUntil([&] { return pages->LoadingPages == 1; });
  EXPECT_EQ(page->ViewModel->SelectedEntry(), "South site");
}

TEST_F(PagesAgainstServerTest, TheChartTabsRefreshTheirDistributionFromTheServer) {
  const auto page = TabContainerPage::Create();
  Show(std::make_shared<ui::NavigationPage>(page));
  // Past whatever the chart cache holds.
  ASSERT_TRUE(harness.TapToolbarItem(TextResourceSet1::RefreshItemText().value_or("")));
  // Held by reference, so the wait below sees the points once the refresh has filled them in.
  const auto& series = page->FirstTab->ViewModel->Chart()->Series();
  // The server's offsets -12 to 12.
  RunUntil([&] { return series[0]->Points().size() == 25u; });
  // From -12 to 12 with zero included makes 25 points. The sixth series must be as complete as the
  // first.
  EXPECT_EQ(series[5]->Points().size(), 25u);
  EXPECT_TRUE(HasInk(Screenshot(), *page->FirstTab->Content()));
}

}  // namespace
}  // namespace velkaro::test
