/*
 * Tests a view model whose first command ends the workspace and whose second signs out, offering a
 * local sign-out when that fails. The fake shell state records each operation as text and lets
 * Answer decide its outcome. The harness answers the dialogs, and the log sink shows how many
 * errors were handled. Nothing moves on unless the main loop is run, so tests run it after each
 * command and each answer.
 */
#include "viewmodels/TwoCommandViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/cache/CacheStoreError.h"
#include "platform/core/Error.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "tests/support/FakeShellState.h"
#include "util/SharedHelpers.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::async::Task;
using platform::locator::Locator;

class TwoCommandViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::locator::LogManager::Instance()->SetSink(sink_);
    Locator::Current().RegisterConstant<IShellStateService>(shell_);
    application_.SetMainPage(std::make_shared<platform::ui::ContentPage>());
    // Work queued by showing the page is finished here and cannot mix with what a test triggers.
    MainLoop::Instance().RunUntilIdle();
  }
  void TearDown() override {
    // Open dialogs are closed first and their follow-up work is run while the shell service is
    // still registered. Resetting the locator earlier would take the service away from that work.
    while (harness_.DismissDialog()) {
    }
    MainLoop::Instance().RunUntilIdle();
    Locator::Current().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // Runs the command to its end, failure included, and then what it posted.
  static void Run(platform::rx::ReactiveCommand<>& command) {
    const Task<platform::rx::Unit> execution = command.Execute().Start();
    while (!execution.IsCompleted()) MainLoop::Instance().RunOne();
    // The error is read but not rethrown; tests judge a failure by the log and the dialogs.
    static_cast<void>(execution.Error());
    MainLoop::Instance().RunUntilIdle();
  }
  int HandledErrors() const {
    int count = 0;
    for (const auto& record : sink_->Records())
      count += record.Text == SharedHelpers::HandleErrorLogText;
    return count;
  }

  const std::shared_ptr<platform::locator::CapturingSink> sink_ =
      std::make_shared<platform::locator::CapturingSink>();
  const std::shared_ptr<testing::FakeShellState> shell_ =
      std::make_shared<testing::FakeShellState>();
  platform::ui::Application application_;
  platform::ui::Harness harness_;
};

TEST_F(TwoCommandViewModelTest, TheDisplayNameIsReadOnceAndDoesNotFollowTheWorkspace) {
  shell_->OpenWorkspace = WorkspaceInfo{"refresh", "ref", "North site"};
  TwoCommandViewModel vm;
  EXPECT_EQ(vm.DisplayName.Get(), "North site");
  shell_->OpenWorkspace = WorkspaceInfo{"other", "ref", "South site"};
  Run(*vm.FirstCommand);
  EXPECT_EQ(vm.DisplayName.Get(), "North site");
  // Checked before the next view model is built, since that one reads the workspace for itself.
  EXPECT_EQ(shell_->WorkspaceReads(), 1);

  shell_->OpenWorkspace.reset();
  EXPECT_EQ(TwoCommandViewModel().DisplayName.Get(), std::nullopt);
}

TEST_F(TwoCommandViewModelTest, EachCommandRunsItsShellOperationWithHandlers) {
  TwoCommandViewModel vm;
  Run(*vm.FirstCommand);
  Run(*vm.SecondCommand);
  // The argument tells the two sign-outs apart: false is the ordinary one, and true is the local
  // one offered after a failure.
  EXPECT_EQ(shell_->Calls(), (std::vector<std::string>{"EndWorkspace(false)", "SignOut(false)"}));
  EXPECT_EQ(HandledErrors(), 0);
  EXPECT_FALSE(harness_.DismissDialog()) << "no offer after a sign-out that worked";
}

TEST_F(TwoCommandViewModelTest, AFailedWorkspaceEndGoesToTheErrorHandler) {
  // Every operation fails here, yet ending the workspace only logs the error and offers nothing,
  // unlike a failed sign-out.
  shell_->Answer = [](const std::string&) {
    return Task<>::FromError(platform::core::Error("The workspace could not be ended."));
  };
  TwoCommandViewModel vm;
  Run(*vm.FirstCommand);
  EXPECT_EQ(HandledErrors(), 1);
  EXPECT_FALSE(harness_.DismissDialog());
}

TEST_F(TwoCommandViewModelTest, AFailedSignOutOffersTheLocalSignOut) {
  shell_->Answer = [](const std::string& call) {
    // Only the ordinary sign-out fails, so an accepted local one can succeed.
    if (call != "SignOut(false)") return Task<>::Completed();
    return Task<>::FromError(platform::core::Error(
        "Sign-out failed.", std::make_exception_ptr(platform::core::PlatformError(
                                "Network", "The server is offline."))));
  };
  TwoCommandViewModel vm;
  Run(*vm.SecondCommand);
  EXPECT_EQ(HandledErrors(), 1);
  // Declining the offer must leave it at the one recorded call.
  ASSERT_TRUE(harness_.AnswerDialog(TextResourceSet1::CancelText().value_or("")));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(shell_->Calls(), std::vector<std::string>{"SignOut(false)"});

  // The recorded calls add up over both rounds: the declined attempt, the second attempt and the
  // local sign-out accepted after it.
  Run(*vm.SecondCommand);
  ASSERT_TRUE(harness_.AnswerDialog(TextResourceSet1::LocalSignOutAcceptText().value_or("")));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(shell_->Calls(),
            (std::vector<std::string>{"SignOut(false)", "SignOut(false)", "SignOut(true)"}));
  // One for each failed ordinary sign-out; the local one worked and adds none.
  EXPECT_EQ(HandledErrors(), 2);
}

// The start page has replaced the menu and its view model when the sign-out fails: the offer
// still comes, and a local sign-out that fails then shows the error alert.
TEST_F(TwoCommandViewModelTest, ASignOutThatFailsOnceTheViewModelIsGoneIsStillTold) {
  // Keeps the sign-out pending, so that the view model can be destroyed between its start and its
  // failure.
  platform::async::TaskCompletionSource<> signingOut;
  shell_->Answer = [task = signingOut.GetTask()](const std::string& call) {
    if (call == "SignOut(false)") return task;
    return Task<>::FromError(std::make_exception_ptr(
        platform::cache::CacheStoreError("The credentials could not be removed.")));
  };
  auto vm = std::make_unique<TwoCommandViewModel>();
  // Launched rather than passed to Run(), which would wait for a completion that comes only
  // further down.
  vm->SecondCommand->Execute().Launch();
  vm.reset();
  signingOut.SetError(std::make_exception_ptr(
      platform::cache::CacheStoreError("The credentials could not be removed.")));
  // The continuation runs here, after the view model is gone, so it must not depend on that
  // object.
  MainLoop::Instance().RunUntilIdle();
  ASSERT_TRUE(harness_.AnswerDialog(TextResourceSet1::LocalSignOutAcceptText().value_or("")));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(shell_->Calls(), (std::vector<std::string>{"SignOut(false)", "SignOut(true)"}));
  // This dialog is the error alert of the failed local sign-out, not a second offer.
  EXPECT_TRUE(harness_.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  // One for the ordinary sign-out and one for the local one.
  EXPECT_EQ(HandledErrors(), 2);
}

TEST_F(TwoCommandViewModelTest, ARefusedUserIsSentToSignInWithoutAnOffer) {
  shell_->Answer = [](const std::string&) {
    // The 401 is only the cause inside a general error, so it has to be looked for there. The
    // offline error in the earlier test is wrapped in the same way but does lead to the offer.
    return Task<>::FromError(platform::core::Error(
        "Sign-out failed.", std::make_exception_ptr(platform::net::ApiError(
                                platform::net::HttpMethod::Delete, "https://server.invalid/x", 401,
                                "Unauthorized", {}, ""))));
  };
  TwoCommandViewModel vm;
  Run(*vm.SecondCommand);
  EXPECT_FALSE(harness_.DismissDialog());
  EXPECT_EQ(shell_->Calls(), std::vector<std::string>{"SignOut(false)"});
}

}  // namespace
}  // namespace velkaro
