/*
 * Exercises the dashboard carousel: the categories it holds, its toolbar and sheets, its handling
 * of notification targets, the pages it opens and the load timing it reports. ShowDashboard makes
 * the page from a list of rights and waits for its first load; the tests then act through toolbar
 * items, dialogs and the application's pending notification action. That action keeps its last
 * value, so a target waits there until a showing dashboard takes it and sets it back to none.
 * Tests that swap a service or install a virtual clock do so before ShowDashboard, because the
 * page and its view model are made there.
 */
#include "pages/DashboardCarouselPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pages/ButtonListPage.h"
#include "pages/ReactiveListPage.h"
#include "pages/views/ImageNames.h"
#include "platform/async/VirtualClock.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/Locator.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/ToolbarItem.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "server/database/LocalDatabase.h"
#include "server/records/FlattenedRow.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/support/CapturedTelemetry.h"
#include "tests/support/FakeShellState.h"
#include "util/NotificationActions.h"
#include "util/TelemetryService.h"
#include "viewmodels/dashboard/TitledDashboardItem.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using Texts = TextResourceSet1;

// Held together, these rights put three more categories in front of the nine that need none,
// twelve in all.
const std::vector<std::string> DashboardRights = {"HeatAlerts", "HealthAlerts", "Launcher"};

// SetUp makes no page. Tests call ShowDashboard themselves, so that rights, services, a waiting
// target or a broken table can be prepared first.
class DashboardCarouselPageTest : public EntityListFixture {
 protected:
  void SetUp() override {
    EntityListFixture::SetUp();
    // The dialog service is one shared instance, so a sheet left open by an earlier test is
    // dropped here.
    platform::dialogs::DialogService::Instance().Reset();
  }

  // The dashboard as the root of a navigation page, shown, its first load done.
  std::shared_ptr<DashboardCarouselPage> ShowDashboard(std::vector<std::string> rights) {
    auto page = DashboardCarouselPage::Create(
        std::make_shared<const RightsSet>(RightsSet{.RightNames = std::move(rights)}));
    // A further call replaces this pointer, so navigation belongs to the dashboard shown last.
    navigation = std::make_shared<ui::NavigationPage>(page);
    Show(navigation);
    // The command being executable again marks the end of the first load. This holds for a failed
    // load too, which the test with the renamed table relies on.
    RunUntil([&] { return page->ViewModel->InitializeCommand()->CanExecuteNow(); });
    Settle();
    return page;
  }
  // Null while no dialog waits; several tests use that to show that nothing was alerted.
  static std::shared_ptr<ui::PageDialog> Dialog() {
    return ui::PageDialogQueue::Instance().Front();
  }
  // The static casts rely on the carousel's children being ReactiveListPageB with a
  // DashboardItemBase as view model. A child of another kind would need a checked cast here.
  static std::vector<std::string> Titles(const DashboardCarouselPage& page) {
    std::vector<std::string> titles;
    for (const auto& child : page.Children()) {
      titles.push_back(std::static_pointer_cast<DashboardItemBase>(
                           std::static_pointer_cast<ReactiveListPageB>(child)->ViewModel)
                           ->BareTitle());
    }
    return titles;
  }
  // Settles after publishing, so a showing dashboard has dealt with the target on return. A test
  // that needs the target still unhandled calls OnNext itself.
  void Publish(std::optional<std::string> target) {
    application.PendingNotificationAction().OnNext(std::move(target));
    Settle();
  }
  // Opens the options sheet and chooses the option.
  void ChooseOption(std::optional<std::string> (*option)()) {
    ASSERT_TRUE(harness.TapToolbarItem(Text(&Texts::DashboardOptionsItemText)));
    Settle();
    // The options sheet belongs to DialogService, whereas the category sheet, the sort sheet and
    // the error alerts go through PageDialogQueue. That is why this sheet is not answered with
    // AnswerDialog.
    ASSERT_TRUE(platform::dialogs::DialogService::Instance().ChooseSheetOption(Text(option)));
    Settle();
  }

  std::shared_ptr<ui::NavigationPage> navigation;
};

TEST_F(DashboardCarouselPageTest, RightsChooseTheCategoriesAndTheCategorySheetOffersThem) {
  const auto t3 = [](std::optional<std::string> (*getter)()) { return getter().value_or(""); };
  const std::vector<std::string> always = {
      t3(&TextResourceSet3::DashboardText5),  t3(&TextResourceSet3::DashboardText6),
      t3(&TextResourceSet3::DashboardText7),  t3(&TextResourceSet3::DashboardText8),
      t3(&TextResourceSet3::DashboardText9),  t3(&TextResourceSet3::DashboardText10),
      t3(&TextResourceSet3::DashboardText11), t3(&TextResourceSet3::DashboardText12),
      t3(&TextResourceSet3::DashboardText13)};
  std::vector<std::string> all = {t3(&TextResourceSet3::DashboardText1),
                                  t3(&TextResourceSet3::DashboardText3),
                                  t3(&TextResourceSet3::DashboardText4)};
  // The order counts: the categories that depend on rights come first, and the comparison below is
  // by position.
  all.insert(all.end(), always.begin(), always.end());
  const struct {
    std::vector<std::string> Rights;
    std::vector<std::string> Titles;
  } cases[] = {{{}, always}, {DashboardRights, all}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rights.size());
    const auto page = ShowDashboard(c.Rights);
    EXPECT_EQ(Titles(*page), c.Titles);
    // Both pointers follow the rights: null without any, set when all three are held.
    EXPECT_EQ(page->FirstRightPage() != nullptr, !c.Rights.empty());
    EXPECT_EQ(page->SecondRightPage() != nullptr, !c.Rights.empty());

    // Moves to the last child first. A new dashboard already stands on its first child, so
    // choosing the first title would otherwise prove no movement.
    page->SetCurrentPage(page->Children().back());
    ChooseOption(&Texts::CategoriesText);
    const auto sheet = Dialog();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->Title(), Text(&Texts::CategoriesText));
    EXPECT_EQ(sheet->Buttons(), c.Titles);
    ASSERT_TRUE(harness.AnswerDialog(c.Titles.front()));
    Settle();
    EXPECT_EQ(page->CurrentPage(), page->Children().front());
  }
}

TEST_F(DashboardCarouselPageTest, TheToolbarAndTheOptionsSheet) {
  const auto page = ShowDashboard({});
  const auto& items = page->ToolbarItems();
  // The loop below indexes the four expected entries by the size of items, so any other size has
  // to end the test here.
  ASSERT_EQ(items.size(), 4u);
  const struct {
    std::string Text;
    std::string_view Icon;
    ui::ToolbarItemOrder Order;
  } expected[] = {
      {Text(&Texts::DashboardOptionsItemText), ImageNames::Options, ui::ToolbarItemOrder::Default},
      {Text(&Texts::SortOrderText), ImageNames::SortOrder, ui::ToolbarItemOrder::Default},
      {Text(&Texts::SearchText), ImageNames::Search, ui::ToolbarItemOrder::Default},
      {Text(&Texts::DashboardSubjectsItemText), ImageNames::Subjects,
       ui::ToolbarItemOrder::Primary}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i]->Text(), expected[i].Text);
    EXPECT_EQ(items[i]->IconImageSource().File, expected[i].Icon);
    EXPECT_EQ(items[i]->Order(), expected[i].Order);
    // Priorities count from 1 in list order: the item at index 0 has 1, the one at index 3 has 4.
    EXPECT_EQ(items[i]->Priority(), static_cast<int>(i + 1));
  }

  ASSERT_TRUE(harness.TapToolbarItem(expected[0].Text));
  Settle();
  const auto sheet = platform::dialogs::DialogService::Instance().Sheet();
  ASSERT_TRUE(sheet.has_value());
  EXPECT_TRUE(sheet->UseBottomSheet);
  EXPECT_EQ(sheet->Title, Text(&Texts::OptionsTitleText));
  EXPECT_EQ(sheet->Cancel, Text(&Texts::CancelText));
  EXPECT_EQ(sheet->Options, (std::vector<std::string>{Text(&Texts::SynchroniseText),
                                                      Text(&Texts::CategoriesText)}));
  // Icons pair with the options by position: refresh with synchronise, categories with categories.
  EXPECT_EQ(sheet->Icons, (std::vector<std::string>{std::string(ImageNames::Refresh),
                                                    std::string(ImageNames::Categories)}));
  ASSERT_TRUE(platform::dialogs::DialogService::Instance().CancelSheet());
  Settle();
  // One option would start a full run and the other open a dialog, so neither happening shows that
  // cancelling chose nothing.
  EXPECT_EQ(coordinator->FullRuns(), 0);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(DashboardCarouselPageTest, SynchronisingNowAlertsOnlyAFailure) {
  const auto page = ShowDashboard({});
  ChooseOption(&Texts::SynchroniseText);
  ASSERT_EQ(coordinator->FullRuns(), 1);
  // A null exception pointer ends the run without an error, and then no dialog may appear.
  coordinator->FinishRun(nullptr, false);
  Settle();
  EXPECT_EQ(Dialog(), nullptr);

  ChooseOption(&Texts::SynchroniseText);
  // The count reaching 2 also shows that the finished run does not block the next one.
  ASSERT_EQ(coordinator->FullRuns(), 2);
  coordinator->FinishRun(std::make_exception_ptr(std::runtime_error("offline")));
  Settle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Title(), TextResourceSet3::ErrorTitleText().value_or(""));
  ASSERT_TRUE(harness.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  Settle();
  // Two runs, one error line: the failure is logged once and the good run adds nothing.
  EXPECT_EQ(ErrorLines(), 1u);
}

TEST_F(DashboardCarouselPageTest, SortSheetSetsTheChosenModeAndCancelChangesNothing) {
  const auto page = ShowDashboard({});
  // Opens the sort sheet and answers it with the given text; without a text it dismisses the
  // sheet, the other way of leaving it unanswered.
  const auto choose = [&](const std::optional<std::string>& answer) {
    ASSERT_TRUE(harness.TapToolbarItem(Text(&Texts::SortOrderText)));
    Settle();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->Buttons().size(), 11u);
    // The mode matches the button's position: the kind option sits at index 3 and sets mode 3.
    // Eleven buttons have the indexes 0 to 10, and 10 is the mode that the start option sets
    // further down.
    EXPECT_EQ(Dialog()->Buttons().at(3), Text(&Texts::SortByKindText));
    ASSERT_TRUE(answer ? harness.AnswerDialog(*answer) : harness.DismissDialog());
    Settle();
  };
  choose(Text(&Texts::SortByKindText));
  EXPECT_EQ(page->ViewModel->SortMode.Get(), 3);
  // The mode is 3 at this point, so both the cancel button and a plain dismissal would be noticed
  // if they set a mode of their own.
  choose(Text(&Texts::CancelText));
  choose(std::nullopt);
  EXPECT_EQ(page->ViewModel->SortMode.Get(), 3);
  choose(Text(&Texts::SortByStartText));
  EXPECT_EQ(page->ViewModel->SortMode.Get(), 10);

  // The category sheet has to treat cancel the same way: its text names no category, so the
  // current child stays.
  const auto current = page->CurrentPage();
  ChooseOption(&Texts::CategoriesText);
  ASSERT_TRUE(harness.AnswerDialog(Text(&Texts::CancelText)));
  Settle();
  EXPECT_EQ(page->CurrentPage(), current);
}

TEST_F(DashboardCarouselPageTest, TheHeatAndHealthTargetsSelectTheirCategoriesOnce) {
  const auto page = ShowDashboard(DashboardRights);
  const auto third = page->Children().at(2);
  // A null Selected means the target is not the dashboard's to handle: the child stays and the
  // target keeps waiting.
  const struct {
    std::optional<std::string> Target;
    std::shared_ptr<ui::Page> Selected;
  } cases[] = {
      {std::string(NotificationActions::Heat.Target), page->FirstRightPage()},
      {std::string(NotificationActions::Health.Target), page->SecondRightPage()},
      {std::string(NotificationActions::System.Target), nullptr},
      {std::string("Elsewhere"), nullptr},
      {std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target.value_or("none"));
    // Every case starts from the third child, so the selection of the case before cannot pass for
    // the result of this one.
    page->SetCurrentPage(third);
    // The shell publishes on a thread of its own.
    std::thread([&] { application.PendingNotificationAction().OnNext(c.Target); }).join();
    Settle();
    EXPECT_EQ(page->CurrentPage(), c.Selected ? c.Selected : third);
    // Selecting a category moves the carousel and pushes no page, so the dashboard stays alone on
    // its stack.
    EXPECT_EQ(navigation->GetNavigation().NavigationStack().size(), 1u);
    // A handled target is cleared; the others wait for their page.
    EXPECT_EQ(application.PendingNotificationAction().Value(),
              c.Selected ? std::nullopt : c.Target);
  }
}

TEST_F(DashboardCarouselPageTest, TheTargetsFollowTheChildrenSetForThem) {
  const auto page = ShowDashboard(DashboardRights);
  const auto fourth = std::dynamic_pointer_cast<ReactiveListPageB>(page->Children().at(3));
  const auto fifth = std::dynamic_pointer_cast<ReactiveListPageB>(page->Children().at(4));
  // The page must use the children stored at the time a target arrives, not those it was built
  // with. After this call the heat target leads to the fourth child and the health target to the
  // fifth.
  page->SetFirstRightPage(fourth);
  page->SetSecondRightPage(fifth);
  Publish(std::string(NotificationActions::Heat.Target));
  EXPECT_EQ(page->CurrentPage(), fourth);
  Publish(std::string(NotificationActions::Health.Target));
  EXPECT_EQ(page->CurrentPage(), fifth);
}

TEST_F(DashboardCarouselPageTest, ATargetWaitingBeforeTheDashboardShowsIsHandledOnce) {
  // No dashboard exists yet, so the application just keeps the value. The page made next has to
  // find it there when it appears, without a new publication.
  Publish(std::string(NotificationActions::Health.Target));
  const auto page = ShowDashboard(DashboardRights);
  EXPECT_EQ(page->CurrentPage(), page->SecondRightPage());
  EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);

  // Hidden, the dashboard leaves targets to the page that shows.
  navigation->GetNavigation().Push(std::make_shared<ui::ContentPage>());
  Settle();
  Publish(std::string(NotificationActions::Heat.Target));
  EXPECT_EQ(page->CurrentPage(), page->SecondRightPage());
  EXPECT_EQ(application.PendingNotificationAction().Value(), NotificationActions::Heat.Target);
  // Uncovering the dashboard makes it show again, and it then takes the heat target that waited
  // meanwhile. The current child changes from the health page to the heat page.
  navigation->GetNavigation().Pop();
  Settle();
  EXPECT_EQ(page->CurrentPage(), page->FirstRightPage());
  EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);

  // Without the category's right the carousel keeps its child, and the target is done.
  const auto plain = ShowDashboard({});
  EXPECT_EQ(plain->CurrentPage(), plain->Children().front());
  EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
}

// The target comes while the dashboard is shown, and its turn after a page went over it or a
// new main page, the chooser of an ended workspace, replaced it.
TEST_F(DashboardCarouselPageTest, ATargetReachingTheDashboardOnceHiddenWaitsForThePageThatShows) {
  // Runs the same course for both ways of hiding the dashboard. Each pass ends with the target
  // cleared, so the second does not inherit one from the first.
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "covered");
    auto page = ShowDashboard(DashboardRights);
    const auto first = page->CurrentPage();
    // Published without settling, so the handling is still queued when the dashboard is hidden in
    // the next step. Publish would settle first and let the dashboard take the target while it
    // still shows.
    application.PendingNotificationAction().OnNext(std::string(NotificationActions::Health.Target));
    if (replaced) {
      Show(std::make_shared<ui::ContentPage>());
    } else {
      navigation->GetNavigation().Push(std::make_shared<ui::ContentPage>());
    }
    Settle();
    EXPECT_EQ(page->CurrentPage().get(), first.get());
    EXPECT_EQ(application.PendingNotificationAction().Value(), NotificationActions::Health.Target);
    // A covered dashboard returns when the page above it is popped. A replaced one does not
    // return, so a new dashboard is shown, and it is that one which must pick up the waiting
    // target.
    if (replaced) {
      page = ShowDashboard(DashboardRights);
    } else {
      navigation->GetNavigation().Pop();
      Settle();
    }
    EXPECT_EQ(page->CurrentPage().get(), page->SecondRightPage().get());
    EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
  }
}

TEST_F(DashboardCarouselPageTest, SearchAndSubjectsOpenTheirPages) {
  const auto page = ShowDashboard({});
  // With the root reported as not shown, the tap must open nothing: the detail stack keeps its
  // single page.
  pages->RootShown = false;
  ASSERT_TRUE(harness.TapToolbarItem(Text(&Texts::SearchText)));
  Settle();
  EXPECT_EQ(pages->Detail().GetNavigation().NavigationStack().size(), 1u);

  pages->RootShown = true;
  ASSERT_TRUE(harness.TapToolbarItem(Text(&Texts::SearchText)));
  Settle();
  const auto stack = pages->Detail().GetNavigation().NavigationStack();
  ASSERT_EQ(stack.size(), 2u);
  const auto search = std::dynamic_pointer_cast<ReactiveListPage>(stack.back());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->Title(), Text(&Texts::SearchText));
  EXPECT_NE(std::dynamic_pointer_cast<TitledDashboardItem>(search->ViewModel), nullptr);

  // The subject choice opens on the dashboard's own navigation page, whereas the search went to
  // the root's detail navigation. The two checks therefore look at different stacks.
  ASSERT_TRUE(harness.TapToolbarItem(Text(&Texts::DashboardSubjectsItemText)));
  Settle();
  EXPECT_NE(std::dynamic_pointer_cast<ButtonListPage>(
                navigation->GetNavigation().NavigationStack().back()),
            nullptr);
}

// The search and the subject choices open one page at a time: a second activation while a push
// runs opens nothing; once it has ended, the next one opens again.
TEST_F(DashboardCarouselPageTest, AnItemActivatedWhileAPageOpensOpensNothingMore) {
  const auto page = ShowDashboard({});
  // Finds a toolbar item by its text and gives null when there is none, which the assertions below
  // catch before an item is used.
  const auto item = [&](std::optional<std::string> (*text)()) {
    for (const auto& shown : page->ToolbarItems()) {
      if (shown->Text() == Text(text)) return shown;
    }
    return std::shared_ptr<ui::ToolbarItem>();
  };
  const auto search = item(&Texts::SearchText);
  const auto subjects = item(&Texts::DashboardSubjectsItemText);
  ASSERT_NE(search, nullptr);
  ASSERT_NE(subjects, nullptr);
  // Searches land on the detail stack and subject choices on the dashboard's own. Both begin with
  // one page, so a size of 2 means one page opened.
  const auto searches = [&] { return pages->Detail().GetNavigation().NavigationStack().size(); };
  const auto choices = [&] { return navigation->GetNavigation().NavigationStack().size(); };

  // Three activations with no settling between them, so the second and third come while the first
  // push still runs. Only the first search may open, which gives sizes of 2 and 1.
  search->Activate();
  subjects->Activate();
  search->Activate();
  Settle();
  EXPECT_EQ(searches(), 2u);
  EXPECT_EQ(choices(), 1u);

  // Now the other item goes first and is activated twice. That it opens at all shows the block was
  // lifted when the search push ended; that the stack reaches just 2 shows the block works against
  // the same item too.
  subjects->Activate();
  subjects->Activate();
  Settle();
  EXPECT_EQ(choices(), 2u);
  EXPECT_NE(std::dynamic_pointer_cast<ButtonListPage>(
                navigation->GetNavigation().NavigationStack().back()),
            nullptr);
  search->Activate();
  Settle();
  EXPECT_EQ(searches(), 3u);
}

TEST_F(DashboardCarouselPageTest, TheTitleIsTheWorkspacesName) {
  auto shell = std::make_shared<testing::FakeShellState>();
  shell->OpenWorkspace = WorkspaceInfo{.DisplayName = "North barn"};
  // Registered before the dashboard is made, and the title is then checked without any reload.
  platform::locator::Locator::Current().RegisterConstant<IShellStateService>(shell);
  const auto page = ShowDashboard({});
  EXPECT_EQ(page->Title(), "North barn");
}

TEST_F(DashboardCarouselPageTest, AFailingFirstLoadAlertsOnceAndThePageStaysUsable) {
  auto& db = LocalDatabase::Connection();
  // Makes the load fail in the database itself: with the table under another name, its query finds
  // no DetailRecord.
  db.Execute("ALTER TABLE DetailRecord RENAME TO DetailRecordAway");
  const auto page = ShowDashboard({});
  // Renamed back before the first ASSERT, which could leave the test early. The connection is
  // shared, so later tests would otherwise meet a database without the table.
  db.Execute("ALTER TABLE DetailRecordAway RENAME TO DetailRecord");
  // Nine categories are on the page, yet the failed load may queue a single alert.
  ASSERT_EQ(ui::PageDialogQueue::Instance().Pending().size(), 1u);
  EXPECT_EQ(Dialog()->Title(), TextResourceSet3::ErrorTitleText().value_or(""));
  ASSERT_TRUE(harness.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  Settle();
  EXPECT_EQ(Dialog(), nullptr);

  StoreEntity(4);
  // The same view model loads again after its failure: the one stored entity gives one record and
  // no further dialog.
  Reload(*page->ViewModel);
  EXPECT_EQ(page->ViewModel->Records().Count(), 1u);
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(DashboardCarouselPageTest, ADroppedDashboardReleasesItsRecordSource) {
  // A weak pointer, so that watching the view model does not keep it alive.
  std::weak_ptr<StoreJoinViewModel> source;
  {
    const auto page = ShowDashboard(DashboardRights);
    source = page->ViewModel;
    ASSERT_TRUE(harness.TapToolbarItem(Text(&Texts::SortOrderText)));
    Settle();
  }
  // Replaced while its sort sheet is still open.
  Show(std::make_shared<ui::ContentPage>());
  // With the main page replaced and the local pointer gone, this is the last hold the test itself
  // has on the dashboard.
  navigation.reset();
  Settle();
  // Expired while the sort sheet still waits for an answer, so the open sheet must not hold on to
  // the view model.
  EXPECT_TRUE(source.expired());
  // The answer now comes after the dashboard has gone, and handling it has to cope with the
  // missing view model.
  ASSERT_TRUE(harness.AnswerDialog(Text(&Texts::SortByKindText)));
  Settle();
}

TEST_F(DashboardCarouselPageTest, ScreenshotShowsTheFirstCategory) {
  // Three entities give the first category several rows, which the check for stacked rows needs.
  for (int32_t number = 1; number <= 3; ++number) StoreEntity(number, Detail::Second);
  const auto page = ShowDashboard({});
  const auto& first = *std::static_pointer_cast<ReactiveListPageB>(page->CurrentPage());
  const auto image = Screenshot();
  EXPECT_TRUE(ShowsText(image, first.Header().Text()));
  EXPECT_TRUE(RowsStacked(image, *first.ItemsList));
  // The swipe leads forward, from the first child to the one at index 1.
  harness.Swipe(*page, true);
  Settle();
  EXPECT_EQ(page->CurrentPage(), page->Children().at(1));
}

TEST_F(DashboardCarouselPageTest, TheTrackerBeginsBeforeTheViewModelIsMadeAndCompletesTheBuild) {
  // Installed before the page is made, so that the time measured is what the factory below adds
  // and not real time.
  const auto clock = platform::async::VirtualClock::Install();
  auto telemetry = std::make_shared<testing::CapturedTelemetry>();
  platform::locator::Locator::Current().RegisterConstant<TelemetryService>(telemetry);
  // The view model takes 40 ms to make: it asks for the background synchronisation.
  platform::locator::Locator::Current().RegisterLazy<IBackgroundSyncService>(
      [this, clock]() -> std::shared_ptr<IBackgroundSyncService> {
        // The clock moves when the service is first asked for, inside the making of the view
        // model. A tracker that began after that would report a phase of 0 ms instead of 40.
        clock->Advance(platform::core::TimeSpan::FromMilliseconds(40));
        return background;
      });
  // The date-age tile, a category made after the end step, warns of a limit beyond the calendar.
  LocalDatabase::Connection().InsertOrReplace(FlattenedRow{"Standard", "DateAgeLimit", 1e9});
  const auto page = ShowDashboard({});
  ASSERT_FALSE(telemetry->Lines().empty());
  // The blank after 40 is part of the match; without it a time such as 400 ms would pass as well.
  EXPECT_TRUE(telemetry->Lines().front().starts_with(std::string(LoadTimer::LoadEventPrefix) +
                                                     DashboardCarouselPage::TrackerName + " " +
                                                     std::string(LoadTimer::PhaseTimeKey) + "=40 "))
      << telemetry->Lines().front();
  const auto records = logs->Records();
  const auto built = std::find_if(records.begin(), records.end(), [](const auto& record) {
    return record.LoggerName == "PageTracker" &&
           record.Text == std::string(DashboardCarouselPage::TrackerName) + " was built in 40 ms.";
  });
  const auto tile = std::find_if(records.begin(), records.end(), [](const auto& record) {
    return record.LoggerName == "DateAgeItem";
  });
  ASSERT_NE(built, records.end());
  ASSERT_NE(tile, records.end());
  // Both are positions in the log. Nothing in the test moves the clock after the factory has run,
  // so the order of the records, not their time, has to show that the tile was made before the
  // build was reported.
  EXPECT_LT(tile - records.begin(), built - records.begin()) << "the complete step comes last";
}

// On a clock that stands still the dashboard is shown and counted within its first millisecond;
// the next appearance keeps that first result.
TEST_F(DashboardCarouselPageTest, AShowingCountedInItsFirstMillisecondSendsItsLoadEvent) {
  const auto clock = platform::async::VirtualClock::Install();
  auto telemetry = std::make_shared<testing::CapturedTelemetry>();
  platform::locator::Locator::Current().RegisterConstant<TelemetryService>(telemetry);
  // Keeps just the load events, in sending order, so other telemetry lines do not disturb the
  // counts.
  const auto loadEvents = [&telemetry] {
    std::vector<std::string> events;
    for (const std::string& line : telemetry->Lines()) {
      if (line.starts_with(LoadTimer::LoadEventPrefix)) events.push_back(line);
    }
    return events;
  };
  const auto page = ShowDashboard({});
  // All three times are 0 because the clock has not moved. A first result at 0 ms has to count as
  // a result: were 0 read as "none yet", this event would be missing.
  const std::string event = std::string(LoadTimer::LoadEventPrefix) +
                            DashboardCarouselPage::TrackerName +
                            " PhaseMs=0 FirstResultMs=0 CompletedMs=0 ItemCount=0";
  EXPECT_EQ(loadEvents(), std::vector<std::string>{event});

  // Covers and uncovers the dashboard a second later. The repeated event must equal the first,
  // still with 0 ms throughout, not report times of 1000.
  clock->Advance(platform::core::TimeSpan::FromMilliseconds(1000));
  (void)navigation->GetNavigation().Push(std::make_shared<ui::ContentPage>(), false);
  Settle();
  (void)navigation->GetNavigation().Pop(false);
  Settle();
  EXPECT_EQ(loadEvents(), (std::vector<std::string>{event, event}));

  // A later join counts anew against the first result at 0 ms.
  clock->Advance(platform::core::TimeSpan::FromMilliseconds(500));
  // Announces changed data, which makes the shown dashboard load once more without a new
  // appearance.
  ButtonListPage::DataChanged().OnNext(true);
  // Two events are already there, so a count above 2 means that the one for this load has been
  // sent.
  RunUntil([&loadEvents] { return loadEvents().size() > 2; });
  // The clock has moved 1000 ms and then 500 ms since the start, which gives 1500 for the
  // completion. The phase and the first result keep their 0.
  EXPECT_EQ(loadEvents().back(), std::string(LoadTimer::LoadEventPrefix) +
                                     DashboardCarouselPage::TrackerName +
                                     " PhaseMs=0 FirstResultMs=0 CompletedMs=1500 ItemCount=0");
}

}  // namespace
}  // namespace velkaro::test
