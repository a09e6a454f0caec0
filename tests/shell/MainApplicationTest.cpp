/*
 * Creates the application object on fake services and follows which page it shows, from start-up
 * through sign-in and workspace changes to clean-up. The fixture hands the registry a callback
 * that puts the fakes in the locator, where the application finds them when it is created. The
 * fake sign-in state and context hold back their restore until a test completes it, so a test
 * decides when the loading page may go. The test thread runs the main loop itself, so a test pumps
 * the loop before it reads a screen that is due to change. The locator, the database and the
 * device folder root belong to the whole process, so the fixture sets them up and clears them
 * around each test.
 */
#include "shell/MainApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "FakeShellServices.h"
#include "ShownPage.h"
#include "pages/LoadingPage.h"
#include "pages/RootFlyoutPage.h"
#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/core/Error.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "platform/ui/IDisposable.h"
#include "platform/ui/PageDialogQueue.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IAuxApiClientProvider.h"
#include "server/IServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "server/database/LocalDatabase.h"
#include "server/records/RightsSet.h"
#include "server/records/WorkspaceInfo.h"
#include "settings/AppObjectCache.h"
#include "shell/PlatformSettingsService.h"
#include "shell/ServiceRegistry.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/FakeServerApi.h"
#include "tests/support/FakeServerApiClientProvider.h"
#include "tests/support/MainLoopPump.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::locator::Locator;
using testing::Root;
using testing::SecondStart;
using testing::Start;
using testing::StartupEvent;

// Counts its disposals instead of setting a flag, so a test can tell exactly one from none and
// from a second one.
struct DisposablePage final : platform::ui::ContentPage, platform::ui::IDisposable {
  void Dispose() override { ++disposals; }
  int disposals = 0;
};

class MainApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root page's dashboard reads the local database, in a device folder of this test.
    platform::ios::DeviceFolders::SetRoot(device.Path());
    // The device root has to be set by now, because the database's path is derived from it.
    LocalDatabase::Reset();
    LocalDatabase::InitializeDatabase();
    Locator::Current().Reset();
    ServiceRegistry::Reset();
    // The fakes replace the registry's services before the application's call makes any; the
    // delegate's options are not there without a launch.
    ServiceRegistry::Reset([this] {
      // The flag is read when the callback runs, not when it is handed over, so a test body can
      // still set it before it creates the application.
      if (ownSignInState) {
        // The provider is resolved while the callback runs, so the registry must have put it in
        // the locator before that.
        Locator::Current().RegisterConstant<IShellStateService>(std::make_shared<ShellStateService>(
            Locator::Current().GetRequiredService<IAuxApiClientProvider>()));
      } else {
        Locator::Current().RegisterConstant<IShellStateService>(shell);
      }
      Locator::Current().RegisterConstant<ICurrentContextService>(context);
      Locator::Current().RegisterConstant<TelemetryService>(telemetry);
      Locator::Current().RegisterConstant<INotificationOptions>(
          std::make_shared<PlatformSettingsService>());
      // The start page finds no workspaces; a synchronisation fails at once.
      Locator::Current().RegisterConstant<IServerApiClientProvider>(
          std::make_shared<testing::FakeServerApiClientProvider>(api));
    });
  }
  void TearDown() override {
    // Work waiting for a restore holds the fakes: end the restores, so it ends and lets them go.
    shell->Restored.TrySetResult(true);
    // Tests may have completed these sources already, one of them with an error, so the Try form
    // is used here and not SetResult.
    context->Restored.TrySetResult(true);
    // The order matters: the application goes first, then the loop runs what is still queued, then
    // the pool gets up to ten seconds to finish. The locator and the database are cleared after
    // that, so that late work does not find them gone.
    application.reset();
    MainLoop::Instance().RunUntilIdle();
    static_cast<void>(
        platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::FromSeconds(10)));
    Locator::Current().Reset();
    LocalDatabase::Reset();
    platform::ios::DeviceFolders::SetRoot(std::nullopt);
  }

  // Completes both restores, the sign-in state's first. Tests call it once the application exists,
  // so that the loading page is the screen they start from.
  void Restore() {
    shell->Restored.SetResult(true);
    context->Restored.SetResult(true);
  }

  // Runs the main thread until the shown screen changes from the one given.
  std::string NextScreen(const std::string& from) {
    // Five seconds bound the wait. On a timeout the old screen is still shown and its name is
    // returned, so the caller's comparison fails and the test does not hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A change is noticed by the page's name, so a switch to another page of the same name would
    // go unseen until the deadline.
    while (testing::ShownPage(*application) == from &&
           std::chrono::steady_clock::now() < deadline) {
      // Short slices bring the check back after about a millisecond of loop time, so the first new
      // screen is caught before a later one can replace it.
      MainLoop::Instance().RunFor(platform::core::TimeSpan::FromMilliseconds(1));
    }
    return testing::ShownPage(*application);
  }

  // The fixture shares this object with the locator, so a test completes restores and raises
  // events on the very service the application uses.
  std::shared_ptr<testing::HeldShellState> shell = std::make_shared<testing::HeldShellState>();
  // The app's own sign-in state on the device's store, in place of the fake.
  bool ownSignInState = false;
  std::shared_ptr<testing::HeldCurrentContext> context =
      std::make_shared<testing::HeldCurrentContext>();
  std::shared_ptr<testing::RecordingTelemetry> telemetry =
      std::make_shared<testing::RecordingTelemetry>();
  std::shared_ptr<MainApplication> application;
  platform::ios::tests::TempFolder device;
  const std::shared_ptr<testing::FakeServerApi> api = [] {
    auto api = std::make_shared<testing::FakeServerApi>();
    // The reply is empty and its task already complete, so a page that asks has its answer without
    // waiting.
    api->On<ActionEntriesReply>("Operation01", [] {
      return platform::async::Task<ActionEntriesReply>::FromResult(ActionEntriesReply{});
    });
    return api;
  }();
};

TEST_F(MainApplicationTest, ShowsTheLoadingPageUntilBothServicesAreRestored) {
  application = MainApplication::Create();
  // The loading page must be there as soon as creation returns, before the main loop has run at
  // all.
  EXPECT_EQ(testing::ShownPage(*application), "LoadingPage");
  EXPECT_EQ(dynamic_cast<LoadingPage&>(*application->MainPage()).Message(),
            TextResourceSet3::ChartWaitingText());
  shell->Restored.SetResult(true);
  // Twenty milliseconds of main loop give a switch that comes too early the time to show. The
  // context is still held back, so the page has to stay.
  MainLoop::Instance().RunFor(platform::core::TimeSpan::FromMilliseconds(20));
  EXPECT_EQ(testing::ShownPage(*application), "LoadingPage");
  context->Restored.SetResult(true);
  EXPECT_EQ(NextScreen("LoadingPage"), SecondStart);
}

TEST_F(MainApplicationTest, ChoosesTheFirstScreenBySignInAndWorkspaceAndReportsIt) {
  // Credentials count first and the workspace second: without credentials the login page comes,
  // with them the list page, and with an open workspace as well the root page. Screen is what the
  // shown page is called on screen, Page the name that telemetry reports.
  struct Case {
    bool Credentials;
    bool Workspace;
    std::string Screen;
    std::string Page;
  };
  for (const Case& c :
       {Case{false, false, SecondStart, "LoginPage"}, Case{true, false, Start, "CellListPage"},
        Case{true, true, Root, "RootFlyoutPage"}}) {
    // The framework has run SetUp once already. Running it again for each case starts from an
    // emptied locator and a registry that will call the callback anew.
    SetUp();
    shell->Credentials = c.Credentials;
    shell->OpenWorkspace = c.Workspace;
    application = MainApplication::Create();
    Restore();
    EXPECT_EQ(NextScreen("LoadingPage"), c.Screen);
    // The start-up reports from its worker once it has posted the switch.
    EXPECT_TRUE(testing::PumpUntil([&] { return !telemetry->Events(StartupEvent).empty(); }));
    const auto events = telemetry->Events(StartupEvent);
    // The ASSERT forms leave the test on a failure, which keeps the indexes below in range.
    ASSERT_EQ(events.size(), 1u) << c.Page;
    ASSERT_EQ(events[0].Properties.size(), 2u);
    EXPECT_EQ(events[0].Properties[0], (std::pair<std::string, std::string>{"Page", c.Page}));
    EXPECT_EQ(events[0].Properties[1].first, "StartupMilliseconds");
    EXPECT_FALSE(events[0].Properties[1].second.empty());
    // Finding no character outside the digits means a whole, unsigned number: "412" passes, "41.2"
    // and "-3" do not. An empty text would pass too, which is why the line before rules it out.
    EXPECT_EQ(events[0].Properties[1].second.find_first_not_of("0123456789"), std::string::npos);
    // Ends this case's work while its own fakes are still the members. They are replaced
    // afterwards, because a completed restore cannot be held back again; the framework's own
    // TearDown then meets the last, unused set.
    TearDown();
    shell = std::make_shared<testing::HeldShellState>();
    context = std::make_shared<testing::HeldCurrentContext>();
    telemetry = std::make_shared<testing::RecordingTelemetry>();
  }
}

TEST_F(MainApplicationTest, AFailedRestoreStillLeadsToTheFirstScreen) {
  application = MainApplication::Create();
  // One restore fails and the other succeeds. The start-up has to count the failed one as ended,
  // or the loading page would stay for good.
  shell->Restored.SetError(
      std::make_exception_ptr(platform::core::InvalidOperationError("unreadable")));
  context->Restored.SetResult(true);
  EXPECT_EQ(NextScreen("LoadingPage"), SecondStart);
}

TEST_F(MainApplicationTest, SwitchesToANewPageOnEverySignInAndWorkspaceChange) {
  application = MainApplication::Create();
  Restore();
  // This first screen is where the next wait starts from; it is not part of the list compared
  // below.
  std::string screen = NextScreen("LoadingPage");
  std::vector<std::string> screens;
  // Kept, so no page's address is reused.
  std::vector<std::shared_ptr<platform::ui::Page>> pages{application->MainPage()};
  for (auto* event : {&shell->SignedIn(), &shell->WorkspaceStarted(), &shell->WorkspaceEnded(),
                      &shell->SignedOut()}) {
    // The service raises its events on pool threads.
    std::thread([event] { event->Raise(platform::core::EventArgs{}); }).join();
    // Each switch is awaited before the next event is raised. Two events in quick succession could
    // pass with the screen between them unseen.
    screen = NextScreen(screen);
    screens.push_back(screen);
    pages.push_back(application->MainPage());
  }
  // In the order of the events: signing in shows the start page, a started workspace the root
  // page, its end the start page again, and signing out the second start page.
  EXPECT_EQ(screens, (std::vector<std::string>{Start, Root, Start, SecondStart}));
  // std::unique compares neighbours, so the pointers are sorted first. Five pages are held, the
  // first one and one per event; if unique returns the end, no two are the same object, so the two
  // start pages differ as well.
  std::sort(pages.begin(), pages.end());
  EXPECT_EQ(std::unique(pages.begin(), pages.end()), pages.end());
}

TEST_F(MainApplicationTest, TheMenusAccountCommandsLeadToANewFirstScreen) {
  shell->Credentials = true;
  shell->OpenWorkspace = true;
  context->Rights = std::make_shared<RightsSet>();
  application = MainApplication::Create();
  Restore();
  ASSERT_EQ(NextScreen("LoadingPage"), Root);
  // A weak reference watches the page without keeping it alive, so its expiry shows that nothing
  // holds the replaced page any more.
  std::weak_ptr<platform::ui::Page> first = application->MainPage();
  const auto pushed = std::make_shared<DisposablePage>();
  auto root = std::dynamic_pointer_cast<RootFlyoutPage>(application->MainPage());
  // A page on the detail navigation gives the root page something to dispose of when it is
  // replaced.
  static_cast<void>(root->DetailNavigation().StackNavigation().Push(pushed, false));
  root->Menu()->RunFirstCommand();
  // This strong reference has to go before the wait below, or the weak one could not expire.
  root.reset();
  EXPECT_EQ(NextScreen(Root), Start);
  EXPECT_EQ(pushed->disposals, 1) << "the replaced root page disposes its pages";
  EXPECT_EQ(shell->Calls(), std::vector<std::string>{"EndWorkspace(false)"});
  EXPECT_TRUE(testing::PumpUntil([&] { return first.expired(); })) << "the root page lives on";

  shell->OpenWorkspace = true;
  std::thread([this] { shell->WorkspaceStarted().Raise(platform::core::EventArgs{}); }).join();
  ASSERT_EQ(NextScreen(Start), Root);
  std::weak_ptr<platform::ui::Page> second = application->MainPage();
  // The cast pointer is a temporary that ends with this statement, so it does not keep the page
  // alive for the expiry check.
  std::dynamic_pointer_cast<RootFlyoutPage>(application->MainPage())
      ->Menu()
      ->ConfirmSecondCommand();
  auto& dialogs = platform::ui::PageDialogQueue::Instance();
  // The second command asks the user first, so the loop is pumped until its dialog stands at the
  // front of the queue.
  ASSERT_TRUE(testing::PumpUntil([&] { return dialogs.Front() != nullptr; }));
  dialogs.Front()->Press(TextResourceSet1::YesText().value_or(""));
  EXPECT_EQ(NextScreen(Root), SecondStart);
  // The fake collects its calls over the whole test, so the first command's entry still stands in
  // front.
  EXPECT_EQ(shell->Calls(), (std::vector<std::string>{"EndWorkspace(false)", "SignOut(false)"}));
  EXPECT_TRUE(testing::PumpUntil([&] { return second.expired(); })) << "the root page lives on";
}

// Each sign-out whose removal of the credentials fails tells the user, who stays signed in: the
// menu's, once the workspace has ended and the start page has replaced the menu, with the offer
// of the local sign-out; that one, and the start page's own, with the error alert.
TEST_F(MainApplicationTest, EverySignOutWhoseCredentialsStayTellsTheUser) {
  AppObjectCache::EnsureInitialized();
  auto& secure = platform::cache::ObjectCache::Secure();
  // The three entries are what the real sign-in state restores from: a user name, a password and a
  // workspace. They are written, and waited for, before the application is created, so the first
  // screen is the root page.
  platform::async::Wait(secure.Insert(std::string(ShellStateService::UserNameEntry),
                                      std::optional<std::string>("north")));
  platform::async::Wait(secure.Insert(std::string(ShellStateService::PasswordEntry),
                                      std::optional<std::string>("secret")));
  platform::async::Wait(secure.Insert(std::string(ShellStateService::WorkspaceEntry),
                                      WorkspaceInfo{"refresh", "ref", "North site"}));
  const auto logs = std::make_shared<platform::locator::CapturingSink>();
  platform::locator::LogManager::Instance()->SetSink(logs);
  // Has to be set before the application is created, since the registry's callback reads it then.
  // The sign-in state now restores from the device's store, so the test completes the context's
  // restore alone.
  ownSignInState = true;
  context->Rights = std::make_shared<RightsSet>();
  application = MainApplication::Create();
  context->Restored.SetResult(true);
  ASSERT_EQ(NextScreen("LoadingPage"), Root);
  const auto signInState = Locator::Current().GetRequiredService<IShellStateService>();
  auto& dialogs = platform::ui::PageDialogQueue::Instance();
  // Arms a single failure, for the next removal of the user name entry. It is armed again before
  // each sign-out that should fail, and the last sign-out goes through because nothing is armed
  // for it.
  const auto failRemoval = [&] {
    secure.FailNext(platform::cache::CacheOperation::Invalidate,
                    std::string(ShellStateService::UserNameEntry));
  };
  // The title of the dialog that follows, or "none".
  const auto nextDialog = [&] {
    // If no dialog comes in time the result is "none", so the front of an empty queue is not read
    // and the comparison shows what was missing.
    if (!testing::PumpUntil([&] { return dialogs.Front() != nullptr; }, std::chrono::seconds(5))) {
      return std::string("none");
    }
    return dialogs.Front()->Title();
  };

  failRemoval();
  std::dynamic_pointer_cast<RootFlyoutPage>(application->MainPage())
      ->Menu()
      ->ConfirmSecondCommand();
  ASSERT_EQ(nextDialog(), TextResourceSet1::SecondCommandConfirmTitleText());
  dialogs.Front()->Press(TextResourceSet1::YesText().value_or(""));
  EXPECT_EQ(NextScreen(Root), Start);
  EXPECT_EQ(nextDialog(), TextResourceSet1::LocalSignOutTitleText()) << "the menu's sign-out";
  // The workspace ends before the removal that fails, and its end is not undone: the user is still
  // signed in but has no workspace.
  EXPECT_TRUE(signInState->HasCredentials());
  EXPECT_FALSE(signInState->HasWorkspace());

  const std::string errorTitle = TextResourceSet3::ErrorTitleText().value_or("");
  const std::string close = TextResourceSet3::AlertCloseText().value_or("");
  platform::ui::Harness harness;
  failRemoval();
  // Accepting the offer runs the local sign-out, which removes the credentials as well and so
  // meets the failure just armed.
  ASSERT_TRUE(harness.AnswerDialog(TextResourceSet1::LocalSignOutAcceptText().value_or("")));
  EXPECT_EQ(nextDialog(), errorTitle) << "the local sign-out";
  // The alert must be closed before the next step. The start page's sign-out gives an alert with
  // the same title, and this one would be taken for it.
  ASSERT_TRUE(harness.AnswerDialog(close));

  failRemoval();
  ASSERT_TRUE(harness.TapToolbarItem(TextResourceSet1::CellListToolbarText().value_or("")));
  EXPECT_EQ(nextDialog(), errorTitle) << "the start page's sign-out";
  ASSERT_TRUE(harness.AnswerDialog(close));
  EXPECT_EQ(testing::ShownPage(*application), Start);
  EXPECT_TRUE(signInState->HasCredentials());

  // The same toolbar item again, now with no failure armed: the credentials go and the screen
  // changes.
  ASSERT_TRUE(harness.TapToolbarItem(TextResourceSet1::CellListToolbarText().value_or("")));
  EXPECT_EQ(NextScreen(Start), SecondStart);
  EXPECT_FALSE(signInState->HasCredentials());
  // The sink is taken off before its records are read, so that no late record joins them during
  // the loop.
  platform::locator::LogManager::Instance()->SetSink(nullptr);
  // With position 0, rfind can match at the very start and nowhere else, so a result of 0 would
  // mean that the text begins with these words.
  for (const auto& record : logs->Records())
    EXPECT_NE(record.Text.rfind("Unobserved failure", 0), 0u) << record.ErrorMessage;
}

TEST_F(MainApplicationTest, HandsTheLatestTargetToEachNewSubscriberAndNoneIsNoTarget) {
  application = MainApplication::Create();
  std::vector<std::optional<std::string>> first;
  application->NotificationActionCommand()->Execute(std::optional<std::string>()).Launch();
  {
    // The current value arrives during Subscribe itself, so it can be checked on the next line.
    // The block ends this subscription before the next target is sent.
    const auto subscription = application->PendingNotificationAction().Subscribe(
        [&](const std::optional<std::string>& target) { first.push_back(target); });
    EXPECT_EQ(first, (std::vector<std::optional<std::string>>{std::nullopt}));
  }
  application->NotificationActionCommand()
      ->Execute(std::optional<std::string>("HeatAlerts"))
      .Launch();
  application->NotificationActionCommand()->Execute(std::optional<std::string>()).Launch();
  std::vector<std::optional<std::string>> later;
  const auto subscription = application->PendingNotificationAction().Subscribe(
      [&](const std::optional<std::string>& target) { later.push_back(target); });
  // The empty target sent last has not replaced the one before it: a later subscriber gets a
  // single value, the last real target.
  EXPECT_EQ(later, (std::vector<std::optional<std::string>>{"HeatAlerts"}));
}

TEST_F(MainApplicationTest, OffersFourSquareButtonStylesOfWhichTheSecondHasTheOtherBackground) {
  application = MainApplication::Create();
  std::vector<platform::core::Color> backgrounds;
  // The order of the keys fixes the indexes compared at the end: 1 is the side key's style.
  for (const char* key :
       {"ConfirmButtonStyle", "SideKeyButtonStyle", "CancelButtonStyle", "KeyButtonStyle"}) {
    auto button = std::make_shared<platform::ui::Button>();
    // The button stands on no page, so the lookup depends on the styles that the application
    // created above brings along.
    button->SetStyle(button->FindStyle(key));
    EXPECT_EQ(button->CornerRadius(), 0) << key;
    EXPECT_EQ(button->TextColor(), platform::core::Color::Named("White")) << key;
    backgrounds.push_back(button->BackgroundColor());
  }
  EXPECT_NE(backgrounds[1], backgrounds[0]);
  EXPECT_EQ(backgrounds[2], backgrounds[0]);
  EXPECT_EQ(backgrounds[3], backgrounds[0]);
}

TEST_F(MainApplicationTest, CleaningUpDisposesAMainPageThatHoldsResources) {
  application = MainApplication::Create();
  // The test keeps its own reference, so the count can still be read after the clean-up.
  auto page = std::make_shared<DisposablePage>();
  application->SetMainPage(page);
  application->CleanUp();
  EXPECT_EQ(page->disposals, 1);
}

TEST_F(MainApplicationTest, AShellServiceThatCannotBeMadeFailsTheCreation) {
  // Takes the place of the fixture's callback, so none of its fakes is registered here.
  ServiceRegistry::Reset([] {
    // A lazy registration runs its factory when the service is first asked for, so the error comes
    // up during the creation and not on this line.
    Locator::Current().RegisterLazy<IShellStateService>(
        []() -> std::shared_ptr<IShellStateService> {
          throw platform::core::InvalidOperationError("unreadable");
        });
  });
  // The registry's services made at once need it.
  EXPECT_THROW(MainApplication::Create(), platform::core::InvalidOperationError);
  // A service registered as null must fail the creation with the same error type as one whose
  // factory throws.
  Locator::Current().RegisterConstant<IShellStateService>(nullptr);
  EXPECT_THROW(MainApplication::Create(), platform::core::InvalidOperationError);
}

}  // namespace
}  // namespace velkaro
