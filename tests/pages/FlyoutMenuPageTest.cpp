/*
 * Tests a flyout menu inside a real root page: which entries the user's rights and the platform
 * give it, what choosing an entry does to the detail navigation, and what becomes of notification
 * targets and running actions when the root page changes. A test shows a root page for a list of
 * rights, acts through the menu or the application's pending notification stream, lets the main
 * loop run, and then reads the detail's stack, the modal stack, the fakes' recorded calls and the
 * log. One base fixture holds the root page, its context and the fakes; two derived fixtures add
 * helpers for the launcher and for the command group. Where a test has to act in the middle of a
 * load, it holds the thread pool for a block, so the end of that block decides when the load may
 * go on.
 */
#include "pages/FlyoutMenuPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "pages/CellListPageB.h"
#include "pages/DashboardCarouselPage.h"
#include "pages/FeatureFlagPage.h"
#include "pages/LauncherListPage.h"
#include "pages/LoadingPage.h"
#include "pages/ReactiveListPageB.h"
#include "pages/RootFlyoutPage.h"
#include "pages/SimpleListPage.h"
#include "pages/TabContainerPage.h"
#include "pages/TemplatedGridListPage.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Culture.h"
#include "platform/locator/Locator.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationPage.h"
#include "platform/ui/PageDialogQueue.h"
#include "platform/ui/PropertyBoxing.h"
#include "resources/ShownText.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "server/database/LocalDatabase.h"
#include "server/records/EventRecord.h"
#include "tests/pages/EntityListFixture.h"
#include "tests/support/FakeCurrentContext.h"
#include "tests/support/FakeFormActions.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/PoolHold.h"
#include "util/NotificationActions.h"
#include "viewmodels/IFormActionService.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using Texts1 = TextResourceSet1;
using Texts3 = TextResourceSet3;
using testing::PoolHold;

// Names of the rights that bring conditional entries. CommandList and CommandSearch share the one
// group entry, so these six rights give five conditional entries on Android, and four on iOS,
// where the service action has none.
const std::vector<std::string> MenuRights = {"RecordList",  "Charts",        "Launcher",
                                             "CommandList", "CommandSearch", "ServiceAction"};

class FlyoutMenuPageTest : public EntityListFixture {
 protected:
  // The fakes are registered after the base fixture's set-up and before a test creates its first
  // root page, so the services are in place when a menu is built.
  void SetUp() override {
    EntityListFixture::SetUp();
    auto& locator = platform::locator::Locator::Current();
    locator.RegisterConstant<IShellStateService>(shell);
    locator.RegisterConstant<IFormActionService>(actions);
  }
  // The runtime platform is static state that outlives a test. Without this reset a test that
  // chose Android would change the entries the next test sees.
  void TearDown() override {
    ui::Device::SetRuntimePlatform(ui::Device::kIOS);
    EntityListFixture::TearDown();
  }

  // Returns once the dashboard's first load has ended, so a test starts with the dashboard alone
  // on the detail. A test may call it repeatedly; each call makes a new context and disposes the
  // root page before it.
  std::shared_ptr<RootFlyoutPage> ShowRoot(std::vector<std::string> rights) {
    SwitchRoot(std::move(rights));
    Show(root);
    WaitForDashboard();
    return root;
  }
  // A new root page for a user with the rights becomes the main page at once, as a new session
  // or workspace brings it, and the one it replaces is disposed; nothing runs meanwhile.
  std::shared_ptr<RootFlyoutPage> SwitchRoot(std::vector<std::string> rights) {
    // The root page and the locator get the same context object, so code that resolves the service
    // and code that was handed it see the same rights. Keeping it in the fixture lets a test
    // change the rights later.
    context =
        std::make_shared<testing::FakeCurrentContext>(RightsSet{.RightNames = std::move(rights)});
    platform::locator::Locator::Current().RegisterConstant<ICurrentContextService>(context);
    auto previous = std::exchange(root, RootFlyoutPage::Create(context));
    application.SetMainPage(root);
    // Null for a test's first root page. The old page is disposed after the new one has become the
    // main page, and is handed back so that the caller decides how long it stays alive.
    if (previous) previous->Dispose();
    return previous;
  }
  // The dashboard's first load reads the tables a test may change next.
  void WaitForDashboard() {
    RunUntil([&] { return !root->Dashboard()->ViewModel->InitializeCommand()->IsExecutingNow(); });
  }
  // Goes through the current root page, so after a switch it gives the new root's menu. A test
  // that needs the old menu has to keep the old root page.
  FlyoutMenuPage& Menu() const { return *root->Menu(); }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& entry : Menu().Entries->Items()) titles.push_back(entry->Title);
    return titles;
  }
  // Selects the entry with the title as the list does.
  void Choose(const std::string& title) {
    const auto& items = Menu().Entries->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i]->Title == title) {
        // The action behind an entry may change the list being walked, as the group entry does
        // when it shows its sub-entries. The method therefore returns without reading the items
        // again.
        Menu().MenuList->SetSelectedItem(ui::Box(items[i]));
        Settle();
        return;
      }
    }
    // This ends the helper but not the calling test, which goes on with the failure recorded.
    FAIL() << "no entry " << title;
  }
  // Bottom page first: front() is the dashboard and back() the page on top. It reads the fixture's
  // current root page, so a test that follows a replaced root has to ask that one itself.
  std::vector<std::shared_ptr<ui::Page>> Stack() const {
    return root->DetailNavigation().StackNavigation().NavigationStack();
  }
  // Raises the detail from the dashboard alone to 1 + 2 = 3 pages, so that a return to the
  // dashboard can be told from a stack nobody touched.
  void PushExtra() {
    (void)root->DetailNavigation().StackNavigation().Push(std::make_shared<ui::ContentPage>(),
                                                          false);
    (void)root->DetailNavigation().StackNavigation().Push(std::make_shared<ui::ContentPage>(),
                                                          false);
    Settle();
  }

  std::shared_ptr<testing::FakeShellState> shell = std::make_shared<testing::FakeShellState>();
  std::shared_ptr<testing::FakeFormActions> actions = std::make_shared<testing::FakeFormActions>();
  // Belongs to the current root page; SwitchRoot replaces both together.
  std::shared_ptr<testing::FakeCurrentContext> context;
  std::shared_ptr<RootFlyoutPage> root;
};

TEST_F(FlyoutMenuPageTest, EntriesFollowTheRightsAndThePlatform) {
  // The four entries that close each expected list, whatever the rights and the platform.
  const std::vector<std::string> always = {
      Text(&Texts3::SettingsTitleText), Text(&Texts3::FeatureFlagTitleText),
      Text(&Texts1::MenuFirstCommandText), Text(&Texts1::CellListToolbarText)};
  // Takes its list by value and appends the common entries, so with({group}) yields 1 + 4 = 5
  // titles in the order the menu shows them.
  const auto with = [&](std::vector<std::string> first) {
    first.insert(first.end(), always.begin(), always.end());
    return first;
  };
  const std::string records = Text(&Texts1::MenuRecordListText);
  const std::string charts = Text(&Texts1::MenuChartText);
  const std::string service = Text(&Texts1::MenuServiceActionText);
  const std::string launcher = Text(&Texts1::MenuLauncherText);
  const std::string group = Text(&Texts1::MenuGroupText);
  // The second case shows that one command right is enough for the group entry, while its
  // sub-entry stays hidden. The last two cases differ in the platform alone: the same rights give
  // 4 + 4 = 8 titles on iOS and 5 + 4 = 9 on Android, with the service entry after the launcher.
  const struct {
    std::vector<std::string> Rights;
    const char* Platform;
    std::vector<std::string> Titles;
  } cases[] = {
      {{}, ui::Device::kIOS, always},
      {{"CommandSearch"}, ui::Device::kAndroid, with({group})},
      {{"Charts"}, ui::Device::kIOS, with({charts})},
      {{"Launcher"}, ui::Device::kIOS, with({launcher})},
      {MenuRights, ui::Device::kIOS, with({group, records, charts, launcher})},
      {MenuRights, ui::Device::kAndroid, with({group, records, charts, launcher, service})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Rights) + c.Platform);
    // Set before the root page is created, because the titles are compared without any later event
    // that would rebuild the menu.
    ui::Device::SetRuntimePlatform(c.Platform);
    ShowRoot(c.Rights);
    EXPECT_EQ(Titles(), c.Titles);
  }
}

// The rights change on a second thread while the main thread waits in join. Settle then gives the
// main loop the turns in which the menu can take the change over.
TEST_F(FlyoutMenuPageTest, AContextChangeOnAnotherThreadRebuildsTheMenu) {
  ShowRoot({});
  std::thread([this] {
    (void)context->SetContextAsync(RightsSet{.RightNames = MenuRights});
  }).join();
  Settle();
  EXPECT_TRUE(Menu().Rights().HasRight(RightId::RecordList));
  // Index 1, because the group entry of the command rights comes first. With a list that was not
  // rebuilt, this title would be the second of the common entries and the comparison would fail.
  EXPECT_EQ(Titles().at(1), Text(&Texts1::MenuRecordListText));
}

// The same entry is chosen twice in a row. The second choice counts as a new selection because the
// first one left nothing selected, hence two recorded calls.
TEST_F(FlyoutMenuPageTest, EachSelectionRunsItsActionOnceAndLeavesNothingSelected) {
  ShowRoot({});
  root->SetIsPresented(true);
  Choose(Text(&Texts1::MenuFirstCommandText));
  Choose(Text(&Texts1::MenuFirstCommandText));
  EXPECT_EQ(shell->Calls(),
            (std::vector<std::string>{"EndWorkspace(false)", "EndWorkspace(false)"}));
  EXPECT_TRUE(Menu().MenuList->SelectedItem().IsAbsent());
  EXPECT_TRUE(root->IsPresented()) << "the command leaves the menu open";
  EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(FlyoutMenuPageTest, TheEntryRunsBeforeTheSelectionIsClearedAndAnyOtherItemIsClearedToo) {
  ShowRoot({});
  auto entry = std::make_shared<MenuEntry>();
  bool selectedWhileRunning = false;
  // The action looks at the selection while it runs, which shows the order: run the entry first,
  // clear the selection afterwards.
  entry->Action = [&] { selectedWhileRunning = !Menu().MenuList->SelectedItem().IsAbsent(); };
  Menu().MenuList->SetSelectedItem(ui::Box(entry));
  // Checked without letting the main loop run, so the action has to have run by the time
  // SetSelectedItem returns.
  EXPECT_TRUE(selectedWhileRunning);
  EXPECT_TRUE(Menu().MenuList->SelectedItem().IsAbsent());

  // An item that is no menu entry has no action to run, but must not stay selected either.
  Menu().MenuList->SetSelectedItem(ui::Box(std::string("not an entry")));
  EXPECT_TRUE(Menu().MenuList->SelectedItem().IsAbsent());
}

TEST_F(FlyoutMenuPageTest, SigningOutAsksFirst) {
  ShowRoot({});
  Choose(Text(&Texts1::CellListToolbarText));
  // That the dialog could be answered also shows that the question was asked. Answering no leaves
  // the shell without a call, so the one call at the end comes from the second round alone.
  ASSERT_TRUE(harness.AnswerDialog(Text(&Texts1::NoText)));
  Settle();
  EXPECT_TRUE(shell->Calls().empty());

  Choose(Text(&Texts1::CellListToolbarText));
  ASSERT_TRUE(harness.AnswerDialog(Text(&Texts1::YesText)));
  Settle();
  EXPECT_EQ(shell->Calls(), std::vector<std::string>{"SignOut(false)"});
}

TEST_F(FlyoutMenuPageTest, EachOpeningActionLeavesTheDashboardAndItsPage) {
  // The service action at the end of this test has its menu entry on Android only.
  ui::Device::SetRuntimePlatform(ui::Device::kAndroid);
  const struct {
    void (FlyoutMenuPage::*Action)();
    bool (*Opened)(const ui::Page&);
  } cases[] = {
      {&FlyoutMenuPage::OpenRecordList,
       [](const ui::Page& page) { return dynamic_cast<const CellListPageB*>(&page) != nullptr; }},
      {&FlyoutMenuPage::OpenChartTabs,
       [](const ui::Page& page) {
         return dynamic_cast<const TabContainerPage*>(&page) != nullptr;
       }},
      {&FlyoutMenuPage::OpenFeatureFlagPage,
       [](const ui::Page& page) { return dynamic_cast<const FeatureFlagPage*>(&page) != nullptr; }},
  };
  ShowRoot(MenuRights);
  for (const auto& c : cases) {
    // The first round starts from 1 + 2 = 3 pages, the later ones from 2 + 2 = 4, as the page
    // opened before is still there. Ending at two pages shows that each action went back to the
    // dashboard before it pushed its own page.
    PushExtra();
    root->SetIsPresented(true);
    (Menu().*c.Action)();
    RunUntil([&] { return Stack().size() == 2u; });
    Settle();
    EXPECT_EQ(Stack().front(), root->Dashboard());
    EXPECT_TRUE(c.Opened(*Stack().back()));
    EXPECT_FALSE(root->IsPresented());
  }

  // The service action opens no page: it returns to the dashboard, which leaves one page, and then
  // asks the form action service.
  PushExtra();
  Menu().RunServiceAction();
  Settle();
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_EQ(actions->Calls, std::vector<std::string>{"RunDefault"});
}

TEST_F(FlyoutMenuPageTest, TheFeatureFlagPageGetsTheMenusOwnService) {
  ShowRoot({});
  // Registered after the root page was made, so the locator now holds a context with features
  // while the menu still has its own without them. Flags that read false show that the page got
  // the menu's context and not the locator's.
  platform::locator::Locator::Current().RegisterConstant<ICurrentContextService>(
      std::make_shared<testing::FakeCurrentContext>(RightsSet{
          .FeatureNames = std::vector<std::string>{"RemoteCommands", "EventKeys", "Parameters"}}));
  Menu().OpenFeatureFlagPage();
  RunUntil([&] { return Stack().size() == 2u; });
  const auto* page = dynamic_cast<const FeatureFlagPage*>(Stack().back().get());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->ViewModel->FeatureAEnabled.Get());
  EXPECT_FALSE(page->ViewModel->FeatureCEnabled.Get());
}

TEST_F(FlyoutMenuPageTest, AFailingActionShowsTheErrorAlertAndFreesTheMenu) {
  ui::Device::SetRuntimePlatform(ui::Device::kAndroid);
  ShowRoot(MenuRights);
  // Makes the fake service refuse, so the failure arises inside the menu's action and not in the
  // test's call.
  actions->Fails = true;
  Menu().RunServiceAction();
  Settle();
  ASSERT_NE(ui::PageDialogQueue::Instance().Front(), nullptr);
  EXPECT_EQ(ErrorLines(), 1u);
  ASSERT_TRUE(harness.DismissDialog());
  Settle();
  // A menu that still counted the failed action as running would ignore this call, and the detail
  // would stay at one page.
  Menu().OpenChartTabs();
  Settle();
  EXPECT_EQ(Stack().size(), 2u);
}

// The actions are called directly and not through their entries, as happens when a right is lost
// after the entries were built. The right is therefore checked by the action itself, before it
// closes the menu or touches the detail.
TEST_F(FlyoutMenuPageTest, ALostRightOrARunningNavigationIgnoresTheAction) {
  ShowRoot({"Charts"});
  root->SetIsPresented(true);
  Menu().OpenRecordList();
  Menu().RunServiceAction();
  Settle();
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_TRUE(root->IsPresented());
  EXPECT_TRUE(actions->Calls.empty());

  // Three calls without a main-loop turn between them: the first one navigates and the others are
  // ignored. The feature flag page needs no right, so it is the running navigation alone that
  // holds it back.
  Menu().OpenChartTabs();
  Menu().OpenChartTabs();
  Menu().OpenFeatureFlagPage();
  Settle();
  ASSERT_EQ(Stack().size(), 2u);
  EXPECT_NE(dynamic_cast<TabContainerPage*>(Stack().back().get()), nullptr);
}

TEST_F(FlyoutMenuPageTest, NotificationTargetsReturnTheDetailToTheDashboard) {
  const std::string other = "Unknown";
  // Each case starts at three pages. No target leaves them alone; the system target returns to the
  // dashboard and is cleared, without a launcher because this user has no right to it; an unknown
  // target also returns to the dashboard but stays pending.
  const struct {
    std::optional<std::string> Target;
    std::size_t Left;
    std::optional<std::string> Pending;
  } cases[] = {
      {std::nullopt, 3, std::nullopt},
      {std::string(NotificationActions::System.Target), 1, std::nullopt},
      {other, 1, other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target.value_or("none"));
    ShowRoot({});
    PushExtra();
    application.PendingNotificationAction().OnNext(c.Target);
    Settle();
    EXPECT_EQ(Stack().size(), c.Left);
    EXPECT_EQ(application.PendingNotificationAction().Value(), c.Pending);
    // A pending value is replayed to a menu that is shown later, so one left here would reach the
    // next case's root page.
    application.PendingNotificationAction().OnNext(std::nullopt);
  }
}

TEST_F(FlyoutMenuPageTest, AReplayedTargetIsHandledWhenTheMenuIsShown) {
  ShowRoot({});
  PushExtra();
  // Another main page hides the menu while the fixture still holds the root page, so Stack() goes
  // on reading the hidden detail.
  Show(std::make_shared<ui::ContentPage>());
  application.PendingNotificationAction().OnNext(std::string(NotificationActions::System.Target));
  Settle();
  EXPECT_EQ(Stack().size(), 3u) << "not shown, not handled";
  Show(root);
  Settle();
  // Showing the root page again delivers the waiting target: the detail goes from three pages to
  // the dashboard alone.
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
}

// Drops the events' table for one test, so that reading the launcher's events fails.
class MissingEventTable {
 public:
  // Create this after ShowRoot has returned, because the dashboard's first load reads the tables
  // too.
  MissingEventTable() { LocalDatabase::Connection().DropTable<EventRecord>(); }
  MissingEventTable(const MissingEventTable&) = delete;
  MissingEventTable& operator=(const MissingEventTable&) = delete;
  // Runs on an early return from a failed assertion as well, so later tests find the table again.
  // It comes back empty.
  ~MissingEventTable() { LocalDatabase::Connection().CreateTable<EventRecord>(); }
};

class FlyoutMenuLauncherTest : public FlyoutMenuPageTest {
 protected:
  // True for the launcher directly above the dashboard and nothing else. It is false between the
  // pop and the push, when one page is left, which makes it usable as a wait condition.
  bool LauncherShown() const {
    return Stack().size() == 2u && dynamic_cast<LauncherListPage*>(Stack().back().get());
  }
  // Runs the action once the main loop has taken that many turns.
  static void AfterTurns(int turns, std::function<void()> action) {
    // With zero turns the action runs before the call returns. A count of 2 posts a turn that
    // calls this with 1, which posts another that calls it with 0. The count must not be negative,
    // or the posting would not end.
    if (turns == 0) {
      action();
      return;
    }
    platform::async::MainLoop::Instance().Post(
        [turns, action = std::move(action)] { AfterTurns(turns - 1, action); });
  }
  bool Logged(const std::string& text) const {
    // Compares a record's whole text, so a test must give the exact message.
    const auto records = logs->Records();
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record.Text == text; });
  }
};

TEST_F(FlyoutMenuLauncherTest, TheLoadingPageCoversTheLoadAndTheLauncherFollows) {
  ShowRoot({"Launcher"});
  PushExtra();
  root->SetIsPresented(true);
  {
    // The load cannot finish while this lives, which lets the block look at the state in between:
    // one modal loading page, the extra pages gone and the menu closed.
    PoolHold hold;
    Choose(Text(&Texts1::MenuLauncherText));
    ASSERT_EQ(application.ModalStack().size(), 1u);
    EXPECT_NE(dynamic_cast<LoadingPage*>(application.ModalStack().front().get()), nullptr);
    EXPECT_EQ(Stack().size(), 1u);
    EXPECT_FALSE(root->IsPresented());
  }
  // Waited for outside the block, since the launcher can follow only after the pool has been
  // released.
  RunUntil([&] { return LauncherShown(); });
  Settle();
  EXPECT_TRUE(application.ModalStack().empty());
  const auto& launcher = dynamic_cast<LauncherListPage&>(*Stack().back());
  EXPECT_EQ(launcher.ContextService, context);
  EXPECT_EQ(launcher.Title(), launcher.ViewModel->Title.Get());
}

TEST_F(FlyoutMenuLauncherTest, AFailedLoadTakesTheLoadingPageDownAndShowsTheError) {
  ShowRoot({"Launcher"});
  {
    MissingEventTable missing;
    Menu().OpenLauncherList();
    // Waits for the log line and the alert together, because the one may come before the other.
    RunUntil([&] {
      return Logged("FlyoutMenuPage.OpenLauncherList failed.") &&
             ui::PageDialogQueue::Instance().Front() != nullptr;
    });
    EXPECT_TRUE(application.ModalStack().empty());
    EXPECT_EQ(Stack().size(), 1u);
    EXPECT_EQ(ErrorLines(), 1u);
    ASSERT_TRUE(harness.DismissDialog());
    Settle();
  }
  // The table exists again. That this second attempt succeeds shows both that the failed one freed
  // the menu and that the action reads the events anew.
  Menu().OpenLauncherList();
  RunUntil([&] { return LauncherShown(); });
}

TEST_F(FlyoutMenuLauncherTest, WithoutTheRightTheLauncherStaysClosed) {
  ShowRoot({"Charts"});
  root->SetIsPresented(true);
  // Called directly, so the refusal comes from the action and not from a missing entry. Nothing
  // has changed afterwards, the open menu included.
  Menu().OpenLauncherList();
  Settle();
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_TRUE(application.ModalStack().empty());
  EXPECT_TRUE(root->IsPresented());
}

TEST_F(FlyoutMenuLauncherTest, TheSystemAlertsTargetOpensTheLauncherAndIsCleared) {
  ShowRoot({"Launcher"});
  PushExtra();
  application.PendingNotificationAction().OnNext(std::string(NotificationActions::System.Target));
  // No entry is tapped here: the target alone takes the detail from three pages to the dashboard
  // and then to the launcher.
  RunUntil([&] { return LauncherShown(); });
  Settle();
  EXPECT_TRUE(application.ModalStack().empty());
  EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
}

TEST_F(FlyoutMenuLauncherTest, ATargetThatComesWhileTheMenuNavigatesIsHandledOnceItEnds) {
  ShowRoot({"Launcher"});
  const std::string system(NotificationActions::System.Target);
  {
    // Keeps the first navigation running, so that the target arrives while the menu is busy and
    // has to wait in the pending stream.
    PoolHold hold;
    Menu().OpenLauncherList();
    Settle();
    ASSERT_EQ(application.ModalStack().size(), 1u);
    application.PendingNotificationAction().OnNext(system);
    Settle();
    EXPECT_EQ(application.PendingNotificationAction().Value(), system) << "kept, not yet handled";
  }
  RunUntil([&] { return LauncherShown(); });
  // The target pops the first launcher and opens the launcher anew, then is cleared.
  RunUntil([&] { return application.PendingNotificationAction().Value() == std::nullopt; });
  // The launcher of the tap satisfied the first wait. This one comes after the target was cleared,
  // so it sees the launcher opened for the target.
  RunUntil([&] { return LauncherShown() && application.ModalStack().empty(); });
  // Holding the page keeps its address from being reused, so an equal pointer after the main loop
  // has run means the same page and no further navigation.
  const auto launcher = Stack().back();
  Settle();
  EXPECT_EQ(Stack().back(), launcher) << "handled once";
}

TEST_F(FlyoutMenuLauncherTest, ATapWhileTheSystemAlertsTargetPopsLeavesTheTargetForItsEnd) {
  ShowRoot({"Launcher", "Charts"});
  // Takes shared ownership of the popped pages, so their type can still be examined after they
  // have left the stack.
  std::vector<std::shared_ptr<ui::Page>> popped;
  const auto watch = root->DetailNavigation().Popped().Subscribe(
      [&](const ui::PoppedArgs& args) { popped.push_back(args.Page); });
  // The detail holds the dashboard alone, so the target's own return has no page to pop. The tap
  // then opens the chart page, and the target, taken up again afterwards, pops that page and opens
  // the launcher.
  application.PendingNotificationAction().OnNext(std::string(NotificationActions::System.Target));
  // The tap comes in the turn after the target's pop has started.
  platform::async::MainLoop::Instance().Post([this] { Menu().OpenChartTabs(); });
  Settle();
  // Stops the test at once with a clear message instead of waiting below for a launcher that will
  // not come.
  ASSERT_TRUE(!application.ModalStack().empty() || LauncherShown()) << "the launcher was refused";
  RunUntil([&] { return LauncherShown() && application.ModalStack().empty(); });
  Settle();
  // Exactly one pop: the chart page. A second would mean that the target was handled twice.
  ASSERT_EQ(popped.size(), 1u);
  EXPECT_NE(dynamic_cast<TabContainerPage*>(popped.front().get()), nullptr) << "the tap first";
  EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
}

// The loading page hides the menu a turn after the tap, while the dashboard still takes the
// target: whenever the target comes, the launcher is popped again for it.
TEST_F(FlyoutMenuLauncherTest, ACategoryTargetThatComesWhileTheLauncherOpensEndsOnTheDashboard) {
  using Child = std::shared_ptr<ReactiveListPageB> (*)(const DashboardCarouselPage&);
  // Lambdas without captures turn into plain function pointers, so the table can name the
  // dashboard child that a target should select.
  const Child first = [](const DashboardCarouselPage& page) { return page.FirstRightPage(); };
  const Child second = [](const DashboardCarouselPage& page) { return page.SecondRightPage(); };
  const struct {
    std::string_view Target;
    Child Selected;
  } targets[] = {
      {NotificationActions::Heat.Target, first},
      {NotificationActions::Health.Target, second},
  };
  // The main-loop turns between the tap and the target; none: once the loading page shows.
  const std::optional<int> delays[] = {0, 1, 2, 3, 4, std::nullopt};
  // Two targets with six delays each make twelve runs, each with its own root page and dashboard,
  // so a child selected in one run cannot satisfy the next.
  for (const auto& target : targets) {
    for (const auto delay : delays) {
      SCOPED_TRACE(::testing::PrintToString(target.Target) + " after " +
                   (delay ? std::to_string(*delay) + " turns" : "the loading page"));
      ShowRoot({"Launcher", "HeatAlerts", "HealthAlerts"});
      bool launcherPopped = false;
      const auto watch =
          root->DetailNavigation().Popped().Subscribe([&](const ui::PoppedArgs& args) {
            // Stays true once a launcher was popped, whatever is popped after it.
            launcherPopped = launcherPopped || dynamic_cast<LauncherListPage*>(args.Page.get());
          });
      {
        PoolHold hold;
        Menu().OpenLauncherList();
        const auto publish = [this, &target] {
          application.PendingNotificationAction().OnNext(std::string(target.Target));
        };
        // A delay of 0 publishes before the main loop has taken a turn after the tap. Without a
        // value the target waits until the loading page is up.
        if (delay) {
          AfterTurns(*delay, publish);
        } else {
          Settle();
          ASSERT_EQ(application.ModalStack().size(), 1u);
          publish();
        }
        // Lets the delayed turns pass while the load is still held, so the target is published
        // before the launcher can appear.
        Settle();
      }
      // Accepts either state, because the launcher may have come and gone between two checks.
      // Waiting for the shown launcher alone could then miss it.
      RunUntil([&] { return LauncherShown() || launcherPopped; });
      Settle();
      EXPECT_EQ(Stack().size(), 1u) << "the launcher came after the target";
      EXPECT_EQ(root->Dashboard()->CurrentPage(), target.Selected(*root->Dashboard()));
      EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
    }
  }
}

// A new session or workspace replaces the root page while a menu action waits: at the detail's
// pop, or during the launcher's load behind its loading page. The next root page's user holds
// no rights: no loading page covers it, the old menu's page is dropped unshown and the service
// is not asked.
TEST_F(FlyoutMenuLauncherTest, AnActionWhoseRootPageWasReplacedLeavesTheNextRootPageAlone) {
  const struct {
    const char* Name;
    void (FlyoutMenuPage::*Action)();
    bool DuringTheLoad;
  } cases[] = {
      {"charts at the pop", &FlyoutMenuPage::OpenChartTabs, false},
      {"service action at the pop", &FlyoutMenuPage::RunServiceAction, false},
      {"launcher at the pop", &FlyoutMenuPage::OpenLauncherList, false},
      {"launcher during the load", &FlyoutMenuPage::OpenLauncherList, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Holds the rights of all three actions, so an action that ends without result ends because of
    // the replacement and not because of a refusal.
    ShowRoot({"Launcher", "Charts", "ServiceAction"});
    std::shared_ptr<RootFlyoutPage> previous;
    {
      PoolHold hold;
      (Menu().*c.Action)();
      // Without the main-loop turns in this branch the root page is replaced straight after the
      // call, while the action is still at the detail's pop. With them the loading page is up and
      // the load is waiting.
      if (c.DuringTheLoad) {
        Settle();
        ASSERT_EQ(application.ModalStack().size(), 1u);
      }
      previous = SwitchRoot({});
      Settle();
      EXPECT_TRUE(application.ModalStack().empty());
    }
    // The pool is free again here, so the abandoned action gets to its end before the checks that
    // it left no trace.
    WaitForDashboard();
    Settle();
    EXPECT_EQ(Stack().size(), 1u);
    EXPECT_TRUE(application.ModalStack().empty());
    // The old root page is kept alive in order to see this: its dashboard is still alone, so
    // nothing was pushed there either.
    EXPECT_EQ(previous->DetailNavigation().StackNavigation().NavigationStack().size(), 1u);
    EXPECT_TRUE(actions->Calls.empty());
    EXPECT_EQ(ErrorLines(), 0u);
  }
}

// The old root page goes with the session or workspace that replaced it, not with the load.
TEST_F(FlyoutMenuLauncherTest, ALoadKeepsNoReplacedRootPageAlive) {
  ShowRoot({"Launcher"});
  std::weak_ptr<RootFlyoutPage> replaced;
  {
    PoolHold hold;
    Menu().OpenLauncherList();
    Settle();
    ASSERT_EQ(application.ModalStack().size(), 1u);
    // The returned shared pointer is a temporary that ends with this statement. Only the weak
    // reference remains in the test, so an owner found afterwards would be the load or the
    // application.
    replaced = SwitchRoot({});
    Settle();
    // Checked inside the block, while the load is still waiting. Outside it the page could have
    // been freed by the end of the load, which would prove nothing.
    EXPECT_TRUE(replaced.expired()) << "held until the load ends";
  }
  WaitForDashboard();
  Settle();
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_TRUE(application.ModalStack().empty());
}

// The replaced menu's target is the next root page's, whether the menu kept it for its
// navigation's end, was popping the detail for it, or had it posted just before: that menu
// takes it from the pending stream, and its user may not open the launcher.
TEST_F(FlyoutMenuLauncherTest, AReplacedMenuLeavesItsTargetToTheNextRootPage) {
  // In the first case the chart navigation makes the menu keep the target, in the second the
  // target's own pop is running, and in the third the root page goes before the main loop has
  // taken a turn.
  const struct {
    const char* Name;
    bool Navigating;
    bool ReplacedOnTheNextTurn;
  } cases[] = {
      {"kept for the navigation's end", true, true},
      {"during the target's pop", false, true},
      {"posted before the replacement", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ShowRoot({"Launcher", "Charts"});
    // Whatever still holds the old root page keeps its menu too.
    std::shared_ptr<RootFlyoutPage> previous;
    application.PendingNotificationAction().OnNext(std::string(NotificationActions::System.Target));
    // The target's turn comes first, then the navigation's pop, then the replacement.
    if (c.Navigating) Menu().OpenChartTabs();
    if (c.ReplacedOnTheNextTurn) {
      // Posted behind what the lines above have queued, so the replacement comes after that work
      // has started. The lambda writes to a local of this iteration, which therefore has to last
      // until the main loop has run it.
      platform::async::MainLoop::Instance().Post([&] { previous = SwitchRoot({}); });
    } else {
      previous = SwitchRoot({});
    }
    WaitForDashboard();
    Settle();
    // The next user has no right to the launcher, so a target that was handled shows itself in the
    // cleared stream and in the absence of a page.
    EXPECT_EQ(Stack().size(), 1u);
    EXPECT_TRUE(application.ModalStack().empty());
    EXPECT_EQ(application.PendingNotificationAction().Value(), std::nullopt);
  }
}

// The workspace ends during the load, and its chooser is the main page.
TEST_F(FlyoutMenuLauncherTest, ALoadFailingAfterItsRootPageWasReplacedIsOnlyLogged) {
  ShowRoot({"Launcher"});
  {
    MissingEventTable missing;
    {
      // Ends before the outer block does, so the load resumes while the table is still missing and
      // fails.
      PoolHold hold;
      Menu().OpenLauncherList();
      Settle();
      // Set directly and not through SwitchRoot: the new main page has no menu, and the fixture
      // goes on holding the old root page, which is not disposed.
      application.SetMainPage(std::make_shared<ui::ContentPage>());
    }
    RunUntil([&] { return Logged("FlyoutMenuPage.OpenLauncherList failed."); });
    Settle();
  }
  // The log is the one place that tells of the failure: the page that took over shows no alert for
  // it.
  EXPECT_EQ(ui::PageDialogQueue::Instance().Front(), nullptr);
  EXPECT_TRUE(application.ModalStack().empty());
}

// The command group: its entry, the two sub-entries it shows and hides, and their pages.

class FlyoutMenuCommandsTest : public FlyoutMenuPageTest {
 protected:
  // The culture is static state of the text sets, so it is put back for the tests that follow.
  void TearDown() override {
    TextResourceSet1::SetCulture(nullptr);
    TextResourceSet3::SetCulture(nullptr);
    FlyoutMenuPageTest::TearDown();
  }
  // The captions of the entries before the always shown ones, sub-entries marked.
  std::vector<std::string> Leading() const {
    std::vector<std::string> titles;
    for (const auto& entry : Menu().Entries->Items()) {
      // The settings entry is the first of the common ones, so the walk ends there. The two blanks
      // put before a sub-entry let one comparison check caption, order and level.
      if (entry->Title == Text(&Texts3::SettingsTitleText)) break;
      titles.push_back((entry->IsSubEntry ? "  " : "") + entry->Title);
    }
    return titles;
  }

  // Read when the fixture is constructed, before a test can change the culture, so the values stay
  // in the first culture. The blanks match Leading(); code that needs the bare caption cuts them
  // off with substr(2).
  const std::string group = Text(&Texts1::MenuGroupText);
  const std::string list = "  " + Text(&Texts3::AssignEventKeyCaption);
  const std::string search = "  " + Text(&Texts3::SearchListCaption);
};

TEST_F(FlyoutMenuCommandsTest, TheGroupEntryShowsAndHidesTheSubEntriesOfTheRights) {
  // The record list case has no command right and so no group: toggling changes the flag, but the
  // entries stay as they were. In the last case the sub-entries come directly below the group and
  // before the charts.
  const struct {
    std::vector<std::string> Rights;
    std::vector<std::string> Collapsed;
    std::vector<std::string> Expanded;
  } cases[] = {
      {{"RecordList"}, {Text(&Texts1::MenuRecordListText)}, {Text(&Texts1::MenuRecordListText)}},
      {{"CommandSearch"}, {group}, {group, search}},
      {{"CommandList"}, {group}, {group, list}},
      {{"CommandList", "CommandSearch", "Charts"},
       {group, Text(&Texts1::MenuChartText)},
       {group, list, search, Text(&Texts1::MenuChartText)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Rights));
    ShowRoot(c.Rights);
    EXPECT_EQ(Leading(), c.Collapsed);
    Menu().ToggleSubEntries();
    EXPECT_TRUE(Menu().SubEntriesShown());
    EXPECT_EQ(Leading(), c.Expanded);
    Menu().ToggleSubEntries();
    EXPECT_FALSE(Menu().SubEntriesShown());
    EXPECT_EQ(Leading(), c.Collapsed);
  }
}

// The rebuild after a change of rights starts from the flag and not from the old entries: the
// group stays open and loses the one sub-entry whose right is gone.
TEST_F(FlyoutMenuCommandsTest, AContextChangeKeepsTheGroupOpenWithTheNewRights) {
  ShowRoot({"CommandList", "CommandSearch"});
  Choose(group);
  EXPECT_EQ(Leading(), (std::vector<std::string>{group, list, search}));
  EXPECT_TRUE(Menu().MenuList->SelectedItem().IsAbsent());
  std::thread([this] {
    (void)context->SetContextAsync(
        RightsSet{.RightNames = std::vector<std::string>{"CommandSearch"}});
  }).join();
  Settle();
  EXPECT_EQ(Leading(), (std::vector<std::string>{group, search}));
}

TEST_F(FlyoutMenuCommandsTest, AnotherCultureFindsNoEntriesAndOnlyFlipsTheFlag) {
  ShowRoot({"CommandList", "CommandSearch"});
  TextResourceSet1::SetCulture(&platform::core::Culture::Get("de"));
  TextResourceSet3::SetCulture(&platform::core::Culture::Get("de"));
  // The test needs a caption that differs between the cultures, or the toggle would find its entry
  // after all.
  ASSERT_NE(Text(&Texts1::MenuGroupText), group);
  Menu().ToggleSubEntries();
  EXPECT_TRUE(Menu().SubEntriesShown());
  // No sub-entry was added: 1 group entry + 4 common ones = 5, although the flag now says that
  // they are shown.
  EXPECT_EQ(Menu().Entries->Count(), 5u) << "the group and the four entries of everyone";
}

TEST_F(FlyoutMenuCommandsTest, TheSubEntriesOpenTheCommandListAndTheSearchOverTheDashboard) {
  ShowRoot({"CommandList", "CommandSearch"});
  Menu().ToggleSubEntries();
  const struct {
    std::string Entry;
    bool (*Opened)(const ui::Page&);
  } cases[] = {
      {list,
       [](const ui::Page& page) { return dynamic_cast<const SimpleListPage*>(&page) != nullptr; }},
      {search,
       [](const ui::Page& page) {
         return dynamic_cast<const TemplatedGridListPage*>(&page) != nullptr;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    PushExtra();
    root->SetIsPresented(true);
    // The group was opened once, before the loop. That the second sub-entry can be chosen in the
    // next round shows that opening a page leaves the group open.
    Choose(c.Entry.substr(2));
    RunUntil([&] { return Stack().size() == 2u; });
    Settle();
    EXPECT_EQ(Stack().front(), root->Dashboard());
    EXPECT_TRUE(c.Opened(*Stack().back()));
    EXPECT_FALSE(root->IsPresented());
  }
}

TEST_F(FlyoutMenuCommandsTest, TheShownSubEntriesAreIndentedBelowTheirGroup) {
  ShowRoot({"CommandList", "CommandSearch"});
  root->SetIsPresented(true);
  Menu().ToggleSubEntries();
  Settle();
  const auto image = Screenshot();
  const auto groupLabel = harness.FindByText(group);
  const auto listLabel = harness.FindByText(list.substr(2));
  const auto searchLabel = harness.FindByText(search.substr(2));
  // Stops here if a label is missing, as the lines below dereference all three.
  ASSERT_TRUE(groupLabel && listLabel && searchLabel);
  EXPECT_TRUE(ShowsText(image, list.substr(2)));
  // The sub-entry starts 20 units to the right of its group, with half a unit of tolerance for
  // rounding in the layout.
  EXPECT_NEAR(ui::Harness::WindowBounds(*listLabel).X - ui::Harness::WindowBounds(*groupLabel).X,
              20, 0.5);
  EXPECT_NEAR(ui::Harness::WindowBounds(*searchLabel).X, ui::Harness::WindowBounds(*listLabel).X,
              0.5);
  EXPECT_GT(ui::Harness::WindowBounds(*searchLabel).Y, ui::Harness::WindowBounds(*listLabel).Y);
}

// CommandSearch brings the group entry but not the right to the command list, so the action must
// refuse by its own right and not by the presence of the group.
TEST_F(FlyoutMenuCommandsTest, ALostCommandRightOpensNothing) {
  ShowRoot({"CommandSearch"});
  root->SetIsPresented(true);
  Menu().OpenCommandList();
  Settle();
  EXPECT_EQ(Stack().size(), 1u);
  EXPECT_TRUE(root->IsPresented());
}

}  // namespace
}  // namespace velkaro::test
