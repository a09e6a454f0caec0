#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "AppLaunchTest.h"
#include "ShownPage.h"
#include "platform/async/MainLoop.h"
#include "platform/async/ProcessEnd.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/dialogs/DialogService.h"
#include "platform/ios/app/Application.h"
#include "platform/locator/Locator.h"
#include "platform/net/testing/LoopbackServer.h"
#include "server/ShellStateService.h"
#include "server/SyncCoordinator.h"
#include "server/records/RightsSet.h"
#include "server/records/WorkspaceInfo.h"
#include "shell/AppDelegate.h"
#include "shell/MainApplication.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/TrustedServers.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::core::TimeSpan;
using platform::locator::Locator;
using platform::net::testing::LoopbackOptions;
using platform::net::testing::Reply;
using testing::Root;
using testing::SecondStart;
using testing::Start;
using testing::StartupEvent;

// A server that knows no request: each is answered 404, which fails the synchronisation at once,
// but only once the test releases the answers.
class HeldServer {
 public:
  HeldServer() : server_(trusted_.Loopback(Options())) {}
  ~HeldServer() {
    Release();
    server_.reset();
  }
  HeldServer(const HeldServer&) = delete;
  HeldServer& operator=(const HeldServer&) = delete;

  std::string BaseUrl() const { return server_->BaseUrl(); }
  int Arrived() const { return gate_->Arrived; }
  // The start page's list of workspaces, answered at once and empty: its failure would sign out.
  void ListNoWorkspaces() {
    server_->Enqueue("GET", "/workspaces", Reply::Json(R"({"items":[]})"));
  }
  void Release() {
    std::lock_guard lock(gate_->Mutex);
    gate_->Open = true;
    gate_->Changed.notify_all();
  }

 private:
  struct Gate {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Open = false;
    std::atomic<int> Arrived{0};
  };

  LoopbackOptions Options() const {
    LoopbackOptions options;
    options.RefusalReply = [gate = gate_](int status) {
      ++gate->Arrived;
      std::unique_lock lock(gate->Mutex);
      gate->Changed.wait(lock, [&] { return gate->Open; });
      return Reply::Plain(status);
    };
    return options;
  }

  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
  testing::TrustedServers trusted_;
  std::unique_ptr<platform::net::testing::LoopbackServer> server_;
};

// The launch's synchronisations against a server that holds its answers.
class StartupSyncTest : public testing::AppLaunchTest {
 protected:
  StartupSyncTest() { UseServer(); }

  void UseServer() {
    server = std::make_unique<HeldServer>();
    environment = std::make_shared<testing::FakeApiEnvironment>(server->BaseUrl());
  }

  void LaunchAndRestore() {
    ASSERT_TRUE(device->Launch());
    shell->Restored.SetResult(true);
    context->Restored.SetResult(true);
  }

  // Runs the main thread until the condition holds; false after 5 s.
  template <class F>
  static bool RunUntil(F condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(1));
    }
    return true;
  }

  std::string Screen() { return testing::ShownPage(App()); }

  // Counts the synchronisations that start from now on, and keeps whether one runs.
  void CountRuns() {
    runsSubscription =
        Locator::Current().GetRequiredService<SyncCoordinator>()->IsSyncing().Subscribe(
            [runs = runs](bool syncing) {
              if (syncing && !runs->Syncing) ++runs->Started;
              runs->Syncing = syncing;
            });
  }

  struct Runs {
    std::atomic<int> Started{0};
    std::atomic<bool> Syncing{false};
  };

  std::unique_ptr<HeldServer> server;
  std::shared_ptr<Runs> runs = std::make_shared<Runs>();
  platform::core::Connection runsSubscription;
};

TEST_F(StartupSyncTest, AnOpenWorkspaceWithRightsShowsTheRootPageWithoutWaitingForTheSync) {
  shell->Credentials = true;
  shell->OpenWorkspace = true;
  context->Rights = std::make_shared<RightsSet>();
  LaunchAndRestore();
  EXPECT_TRUE(WaitForScreen(Root));
  // The synchronisation runs behind it, still held.
  EXPECT_TRUE(RunUntil([&] { return server->Arrived() > 0; }));
  EXPECT_EQ(Screen(), Root);
  ASSERT_EQ(telemetry->Events(StartupEvent).size(), 1u);
  EXPECT_EQ(telemetry->Events(StartupEvent)[0].Properties[0].second, "RootFlyoutPage");
  server->Release();
  const auto command = Locator::Current().GetRequiredService<SyncCoordinator>()->SyncCommand();
  EXPECT_TRUE(RunUntil([&] { return command->CanExecuteNow(); }));
}

TEST_F(StartupSyncTest, AnOpenWorkspaceWithoutRightsShowsTheRootPageOnlyOnceTheSyncHasEnded) {
  shell->Credentials = true;
  shell->OpenWorkspace = true;
  LaunchAndRestore();
  ASSERT_TRUE(RunUntil([&] { return server->Arrived() > 0; }));
  MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(50));
  EXPECT_EQ(Screen(), "LoadingPage");
  EXPECT_TRUE(telemetry->Events().empty());
  server->Release();
  EXPECT_TRUE(WaitForScreen(Root));
  EXPECT_TRUE(RunUntil([&] { return telemetry->Events(StartupEvent).size() == 1; }));
  EXPECT_EQ(telemetry->Events(StartupEvent)[0].Properties[0].second, "RootFlyoutPage");
}

// The app's end cuts the synchronisation off; the root page it waited for comes no more. The end
// is for good, so it runs in a child process.
TEST_F(StartupSyncTest, ASyncCutOffByTheAppsEndShowsNoRootPage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  shell->Credentials = true;
  shell->OpenWorkspace = true;
  EXPECT_EXIT(
      {
        LaunchAndRestore();
        RunUntil([&] { return server->Arrived() > 0; });
        platform::async::ProcessEnd::Begin(TimeSpan::FromSeconds(1));
        const auto command =
            Locator::Current().GetRequiredService<SyncCoordinator>()->SyncCommand();
        const bool ended = RunUntil([&] { return command->CanExecuteNow(); });
        MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(100));
        std::fprintf(stderr, "ended %d shown %s\n", ended ? 1 : 0, Screen().c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "ended 1 shown LoadingPage");
}

TEST_F(StartupSyncTest, AStartedWorkspaceShowsTheRootPageAfterItsSync) {
  shell->Credentials = true;
  server->ListNoWorkspaces();
  LaunchAndRestore();
  ASSERT_TRUE(WaitForScreen(Start));
  const auto start = App().MainPage();
  // The service has the workspace open before it tells.
  shell->OpenWorkspace = true;
  std::thread([&] { shell->WorkspaceStarted().Raise(platform::core::EventArgs{}); }).join();
  ASSERT_TRUE(RunUntil([&] { return server->Arrived() > 0; }));
  MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(50));
  EXPECT_EQ(App().MainPage(), start);
  server->Release();
  ASSERT_TRUE(WaitForScreen(Root));
  const auto root = App().MainPage();
  MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(100));
  // What the root page does may lead elsewhere; a second root page must not follow.
  EXPECT_TRUE(App().MainPage() == root || Screen() != Root) << "a second root page";
}

// A workspace that ends, or a user who signs out, while the started workspace synchronises
// leaves the page that follows: the synchronisation's end shows no root page over it.
class SyncOutlivingItsWorkspaceTest : public StartupSyncTest {
 protected:
  void LeaveWhileTheSyncRuns(const std::function<void()>& leave, std::string_view then) {
    shell->Credentials = true;
    // One list for the first start page, one for the start page an ended workspace shows.
    server->ListNoWorkspaces();
    server->ListNoWorkspaces();
    LaunchAndRestore();
    ASSERT_TRUE(WaitForScreen(Start));
    shell->OpenWorkspace = true;
    std::thread([&] { shell->WorkspaceStarted().Raise(platform::core::EventArgs{}); }).join();
    ASSERT_TRUE(RunUntil([&] { return server->Arrived() > 0; }));
    const auto before = App().MainPage();
    shell->OpenWorkspace = false;
    std::thread(leave).join();
    ASSERT_TRUE(RunUntil([&] { return App().MainPage() != before && Screen() == then; }));
    const auto shown = App().MainPage();
    server->Release();
    const auto command = Locator::Current().GetRequiredService<SyncCoordinator>()->SyncCommand();
    EXPECT_TRUE(RunUntil([&] { return command->CanExecuteNow(); }));
    MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(100));
    EXPECT_TRUE(App().MainPage() == shown) << Screen();
  }
};

TEST_F(SyncOutlivingItsWorkspaceTest, AnEndedWorkspaceKeepsTheStartPage) {
  LeaveWhileTheSyncRuns([&] { shell->WorkspaceEnded().Raise(platform::core::EventArgs{}); }, Start);
}

TEST_F(SyncOutlivingItsWorkspaceTest, ASignOutKeepsTheSignInPage) {
  LeaveWhileTheSyncRuns(
      [&] {
        shell->Credentials = false;
        shell->SignedOut().Raise(platform::core::EventArgs{});
      },
      SecondStart);
}

// Once shown, the root page stays whatever the user opens on it: the synchronisation that ends
// later only refreshes its data.
TEST_F(StartupSyncTest, AStartedWorkspaceWithRightsShowsOneRootPageAtOnceWhichItsSyncLeaves) {
  shell->Credentials = true;
  LaunchAndRestore();
  ASSERT_TRUE(WaitForScreen(Start));
  context->Rights = std::make_shared<RightsSet>();
  shell->OpenWorkspace = true;
  std::thread([&] { shell->WorkspaceStarted().Raise(platform::core::EventArgs{}); }).join();
  ASSERT_TRUE(RunUntil([&] { return server->Arrived() > 0; }));
  ASSERT_TRUE(WaitForScreen(Root)) << "while the synchronisation is held";
  const auto root = App().MainPage();
  server->Release();
  const auto command = Locator::Current().GetRequiredService<SyncCoordinator>()->SyncCommand();
  EXPECT_TRUE(RunUntil([&] { return command->CanExecuteNow(); }));
  MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(100));
  EXPECT_EQ(App().MainPage(), root);
}

TEST_F(StartupSyncTest, ComingToTheForegroundWithAWorkspaceStoredSyncsOnceUnderTheOverlay) {
  LaunchAndRestore();
  ASSERT_TRUE(WaitForScreen(SecondStart));
  CountRuns();
  auto& dialogs = platform::dialogs::DialogService::Instance();
  auto& secure = platform::cache::ObjectCache::Secure();
  const std::string entry(ShellStateService::WorkspaceEntry);

  // Nothing stored: no overlay, no synchronisation.
  device->MoveToBackground();
  device->ReturnToForeground();
  platform::async::Wait(secure.Flush());
  MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(50));
  EXPECT_FALSE(dialogs.Loading().has_value());
  EXPECT_EQ(runs->Started, 0);
  EXPECT_TRUE(Delegate().InForeground());
  // The failed read is dropped, not reported.
  for (const auto& record : TelemetryRecords()) {
    EXPECT_NE(record.Type, platform::telemetry::TelemetryRecordType::Error);
  }

  shell->OpenWorkspace = true;
  platform::async::Wait(secure.Insert(entry, WorkspaceInfo{"refresh", "ref", "Plant 4"}));
  device->MoveToBackground();
  device->ReturnToForeground();
  ASSERT_TRUE(RunUntil([&] { return server->Arrived() > 0; }));
  EXPECT_TRUE(RunUntil([&] { return dialogs.Loading().has_value(); }));
  EXPECT_EQ(runs->Started, 1);
  // The synchronisation fails: the overlay goes.
  server->Release();
  EXPECT_TRUE(RunUntil([&] { return !dialogs.Loading().has_value() && !runs->Syncing; }));
  EXPECT_EQ(runs->Started, 1);
}

}  // namespace
}  // namespace velkaro
