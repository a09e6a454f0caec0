/*
 * Tests the list of workspaces a signed-in user chooses from, with a scripted server for the
 * replies and fakes for the shell and the pages. Creating the view model starts the load, so a
 * reply is queued first; a load then ends either with entries or with a sign-out call on the
 * shell. Choosing an entry shows a modal loading page, asks the shell to start the workspace and
 * removes the page if nothing was opened. The last tests cover the app's end cutting into a load
 * or a choice, which must not be treated as an ordinary failure.
 */
#include "viewmodels/ActionListViewModel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ProcessEnd.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/testing/LoopbackServer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "server/IServerApiClientProvider.h"
#include "server/IShellStateService.h"
#include "server/ServerApiClientProvider.h"
#include "tests/support/FakeApiEnvironment.h"
#include "tests/support/FakeAppPages.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/MainLoopPump.h"
#include "tests/support/TrustedServers.h"
#include "util/IAppPages.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::async::Task;
using platform::locator::Locator;
using platform::net::testing::Reply;

// The middle entry has no display name and the last one carries a further field, so the tests also
// cover an unnamed workspace and a mixed list.
constexpr const char* ThreeEntries =
    R"({"items":[{"refreshText":"r-north","displayName":"North"},)"
    R"({"refreshText":"r-unnamed"},)"
    R"({"refreshText":"r-south","ref2":"x","displayName":"South"}]})";

// The action list against a scripted HTTPS server on loopback, through the app's real client.
class ActionListViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::locator::LogManager::Instance()->SetSink(sink_);
    environment_ = std::make_shared<testing::FakeApiEnvironment>(server_->BaseUrl());
    // The view model is constructed without arguments, so its services have to be in the locator
    // before Loaded creates one.
    Locator::Current().RegisterConstant<IShellStateService>(shell_);
    Locator::Current().RegisterConstant<IServerApiClientProvider>(
        std::make_shared<ServerApiClientProvider>(environment_, shell_));
    Locator::Current().RegisterConstant<IAppPages>(pages_);
    application_.SetMainPage(home_);
    MainLoop::Instance().RunUntilIdle();
  }
  void TearDown() override {
    // Work still queued on the loop may use the registered services, so it is drained before the
    // locator is reset. Client connections are dropped before the server they lead to is
    // destroyed.
    MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    trusted_.DropConnections();
    server_.reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // Queues the reply, creates the view model and pumps until the load has been decided. The reply
  // has to be queued first because the constructor sends the request.
  std::unique_ptr<ActionListViewModel> Loaded(Reply reply) {
    server_->Enqueue("GET", "/workspaces", std::move(reply));
    const std::size_t calls = shell_->Calls().size();
    auto vm = std::make_unique<ActionListViewModel>();
    // A failed load leaves IsLoading set, so waiting for that flag alone would time out. The
    // sign-out call on the shell is the other sign that the load is over.
    EXPECT_TRUE(
        testing::PumpUntil([&] { return !vm->IsLoading.Get() || shell_->Calls().size() > calls; }));
    return vm;
  }
  // Runs the command to its end and expects success in every test: a workspace that cannot be
  // started is handled inside the command and does not surface as its error.
  void Choose(ActionListViewModel& vm) {
    const Task<platform::rx::Unit> execution = vm.ChooseCommand->Execute().Start();
    EXPECT_TRUE(testing::PumpUntil([&] { return execution.IsCompleted(); }));
    EXPECT_TRUE(execution.IsCompletedSuccessfully()) << "failures stay inside the command";
  }
  std::vector<std::string> Entries(const ActionListViewModel& vm) const {
    return vm.ActionEntries->Items();
  }

  const std::shared_ptr<platform::locator::CapturingSink> sink_ =
      std::make_shared<platform::locator::CapturingSink>();
  // Must be declared before server_, whose initializer calls Loopback() on it; members are
  // initialized in order of declaration.
  testing::TrustedServers trusted_;
  std::unique_ptr<platform::net::testing::LoopbackServer> server_ = trusted_.Loopback();
  std::shared_ptr<testing::FakeApiEnvironment> environment_;
  const std::shared_ptr<testing::FakeShellState> shell_ =
      std::make_shared<testing::FakeShellState>();
  const std::shared_ptr<testing::FakeAppPages> pages_ = std::make_shared<testing::FakeAppPages>();
  const std::shared_ptr<platform::ui::ContentPage> home_ =
      std::make_shared<platform::ui::ContentPage>();
  platform::ui::Application application_;
};

TEST_F(ActionListViewModelTest, TheEntriesAreTheWorkspaceNamesInReplyOrder) {
  const auto vm = Loaded(Reply::Json(ThreeEntries));
  // The unnamed workspace keeps its place as an empty text, so positions in the list still match
  // the reply.
  EXPECT_EQ(Entries(*vm), (std::vector<std::string>{"North", "", "South"}));
  EXPECT_FALSE(vm->IsLoading.Get());
  EXPECT_FALSE(vm->IsEmpty.Get());
  ASSERT_EQ(server_->Requests().size(), 1u);
  EXPECT_EQ(server_->Requests()[0].Header("Authorization"), "Bearer test-token");

  // IsEmpty turns true when a load succeeded with no items; the failure test below shows that it
  // stays false after a failed one.
  const auto none = Loaded(Reply::Json(R"({"items":[]})"));
  EXPECT_TRUE(Entries(*none).empty());
  EXPECT_FALSE(none->IsLoading.Get());
  EXPECT_TRUE(none->IsEmpty.Get());
  EXPECT_TRUE(shell_->Calls().empty());
}

TEST_F(ActionListViewModelTest, AFailedLoadSignsOutOnceAndKeepsLoading) {
  struct Case {
    const char* Name;
    Reply Answer;
  };
  // One case for each stage at which a load can fail: the status, the connection, the parsing, and
  // a valid object that lacks the list.
  const Case cases[] = {
      {"an error reply", Reply::Json(R"({"message":"down"})", 500)},
      {"a dropped connection", Reply::Dropped()},
      {"unreadable JSON", Reply::Json(R"({"items":[)")},
      {"no list", Reply::Json(R"({"count":3})")},
  };
  for (const Case& c : cases) {
    sink_->Clear();
    // The fake shell collects calls over all cases, so the sign-out is counted from here: exactly
    // one more per failed load.
    const std::size_t calls = shell_->Calls().size();
    const auto vm = Loaded(c.Answer);
    EXPECT_EQ(shell_->Calls().size(), calls + 1) << c.Name;
    EXPECT_EQ(shell_->Calls().back(), "SignOut(true)") << c.Name;
    // The page goes on showing that it loads, since the sign-out is about to replace it; an empty
    // list would wrongly tell the user that there are no workspaces.
    EXPECT_TRUE(vm->IsLoading.Get()) << c.Name;
    EXPECT_FALSE(vm->IsEmpty.Get()) << c.Name;
    EXPECT_TRUE(Entries(*vm).empty()) << c.Name;
  }
}

TEST_F(ActionListViewModelTest, AFailingSignOutAfterAFailedLoadIsLogged) {
  // The shell's answer to the sign-out is itself an error. Nothing awaits the load from outside,
  // so the log is where that error has to turn up.
  shell_->Answer = [](const std::string&) {
    return Task<>::FromError(platform::core::InvalidOperationError("The store is locked."));
  };
  const auto vm = Loaded(Reply::Json("{}", 503));
  bool logged = false;
  for (const auto& record : sink_->Records())
    logged = logged || record.ErrorMessage == "The store is locked.";
  EXPECT_TRUE(logged);
}

// The root page is the shell's to show once the workspace has started: a second one from here
// would throw away what the user opened on the first.
TEST_F(ActionListViewModelTest, AChosenWorkspaceOpensBehindOneLoadingPageThatStaysForTheRootPage) {
  const auto vm = Loaded(Reply::Json(ThreeEntries));
  // Like a real start, the fake sets the open workspace before its task completes. The next test
  // leaves it unset and sees the loading page removed.
  shell_->Answer = [this](const std::string&) {
    shell_->OpenWorkspace = WorkspaceInfo{"r-south"};
    return Task<>::Completed();
  };
  vm->SetSelectedEntry("South");
  Choose(*vm);
  // The selection is a display name, but the shell is given the matching reference: "South"
  // becomes "r-south".
  EXPECT_EQ(shell_->Calls(), std::vector<std::string>{"StartWorkspace(r-south)"});
  EXPECT_EQ(pages_->LoadingPages, 1);
  EXPECT_EQ(application_.MainPage(), home_);
  ASSERT_EQ(application_.ModalStack().size(), 1u);
  EXPECT_NE(dynamic_cast<testing::LoadingPage*>(application_.ModalStack()[0].get()), nullptr);
}

// A failed start, and one that starts nothing (nobody is signed in any longer), leave no root
// page to come.
TEST_F(ActionListViewModelTest, AnOpeningThatOpensNothingTakesTheLoadingPageAwayAgain) {
  struct Case {
    const char* Name;
    std::function<Task<>(const std::string&)> Answer;
  };
  const Case cases[] = {
      {"a failure",
       [](const std::string&) {
         return Task<>::FromError(platform::core::Error("The workspace could not be started."));
       }},
      {"no workspace", [](const std::string&) { return Task<>::Completed(); }},
  };
  const auto vm = Loaded(Reply::Json(ThreeEntries));
  vm->SetSelectedEntry("North");
  std::vector<std::string> modal;
  // The home page disappears when a modal page covers it and appears when that page goes, so these
  // events record the push and the pop even though the stack is empty again at the end.
  const auto seen = home_->Disappearing().Subscribe([&](const auto&) { modal.push_back("push"); });
  const auto back = home_->Appearing().Subscribe([&](const auto&) { modal.push_back("pop"); });
  int loadingPages = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    shell_->Answer = c.Answer;
    modal.clear();
    Choose(*vm);
    EXPECT_EQ(shell_->Calls().back(), "StartWorkspace(r-north)");
    EXPECT_EQ(modal, (std::vector<std::string>{"push", "pop"}));
    // The count runs on over the cases: 1 after the first, 2 after the second, so each choice
    // makes a loading page of its own.
    EXPECT_EQ(pages_->LoadingPages, ++loadingPages);
    EXPECT_EQ(application_.MainPage(), home_);
    EXPECT_TRUE(application_.ModalStack().empty());
  }
}

// The app's end cancels the list's request; the user who closes the app on the start page is
// still signed in at the next launch. The end is for good, so it runs in a child process.
TEST_F(ActionListViewModelTest, ALoadCutOffByTheAppsEndKeepsTheUserSignedIn) {
  // In this style the child process runs the test from its start instead of continuing a fork of a
  // process with running threads. It therefore has its own fixture and its own server.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Reply held = Reply::Json(ThreeEntries);
  // Far longer than the waits in the child, so the reply cannot arrive before the end cuts the
  // request off.
  held.Delay = std::chrono::seconds(20);
  server_->Enqueue("GET", "/workspaces", held);
  // The child reports through stderr, which the parent matches. "calls 0" means that no sign-out
  // was asked for, "loading 1" that the list was not taken for empty. The end begins once the
  // server has seen the request, so there is a load to cut off.
  EXPECT_EXIT(
      {
        const auto vm = std::make_unique<ActionListViewModel>();
        testing::PumpUntil([&] { return !server_->Requests().empty(); });
        platform::async::ProcessEnd::Begin(platform::core::TimeSpan::FromSeconds(1));
        const bool told = testing::PumpUntil(
            [&] {
              // The log record shows that the view model has dealt with the cancellation. Counting
              // the calls before that would prove nothing.
              for (const auto& record : sink_->Records()) {
                if (record.Text.find("as the app is ending") != std::string::npos) return true;
              }
              return false;
            },
            std::chrono::seconds(2));
        std::fprintf(stderr, "told %d calls %zu loading %d\n", told ? 1 : 0, shell_->Calls().size(),
                     vm->IsLoading.Get() ? 1 : 0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "told 1 calls 0 loading 1");
}

// A start that the end cuts off leaves the pages alone: the one on top may be another by then.
TEST_F(ActionListViewModelTest, AChoiceCutOffByTheAppsEndLeavesThePagesAsTheyAre) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto vm = Loaded(Reply::Json(ThreeEntries));
  vm->SetSelectedEntry("North");
  // Keeps the workspace start pending until the child sets its error, so that the app's end can
  // begin between the two.
  platform::async::TaskCompletionSource<void> start;
  shell_->Answer = [start](const std::string&) { return start.GetTask(); };
  // The order matters: the loading page is up, the end begins, and then the start fails with a
  // cancelled request as its cause. The command must still complete without an error and leave the
  // page on the stack, hence "done 1 modal 1".
  EXPECT_EXIT(
      {
        const Task<platform::rx::Unit> execution = vm->ChooseCommand->Execute().Start();
        testing::PumpUntil([&] { return application_.ModalStack().size() == 1; });
        platform::async::ProcessEnd::Begin(platform::core::TimeSpan::FromSeconds(1));
        start.SetError(std::make_exception_ptr(
            platform::core::Error("The workspace could not be started.",
                                  std::make_exception_ptr(platform::net::RequestCanceledError()))));
        testing::PumpUntil([&] { return execution.IsCompleted(); });
        platform::async::MainLoop::Instance().RunUntilIdle();
        std::fprintf(stderr, "done %d modal %zu\n", execution.IsCompletedSuccessfully() ? 1 : 0,
                     application_.ModalStack().size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "done 1 modal 1");
}

TEST_F(ActionListViewModelTest, NoSelectionOrAnUnknownOneNeverReachesTheShell) {
  const auto vm = Loaded(Reply::Json(ThreeEntries));
  // "West" is not in the list, so like an absent selection it leads to no reference that could be
  // started.
  for (const std::optional<std::string>& selected :
       {std::optional<std::string>(), std::optional<std::string>("West")}) {
    vm->SetSelectedEntry(selected);
    Choose(*vm);
  }
  EXPECT_TRUE(shell_->Calls().empty());
  // Each of the two attempts still creates a loading page, and the empty stack below shows that
  // both were removed.
  EXPECT_EQ(pages_->LoadingPages, 2);
  EXPECT_EQ(application_.MainPage(), home_);
  EXPECT_TRUE(application_.ModalStack().empty());
}

}  // namespace
}  // namespace velkaro
