/*
 * Runs the sign-in and sign-out commands of two view models against the real shell state and a
 * running development server. The fixture clears stored credentials, builds the shell and
 * registers it in the locator before a test creates its view model. Commands are started as tasks
 * and the main loop is pumped until they finish, after which the harness answers the dialogs they
 * opened. Teardown also searches the captured log for the password that was typed.
 */
#include <gtest/gtest.h>

#include <boost/json/value.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/Wait.h"
#include "platform/cache/ObjectCache.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "resources/TextResourceSet1.h"
#include "resources/TextResourceSet3.h"
#include "server/IServerApi.h"
#include "server/ServerApiClientProvider.h"
#include "server/ShellStateService.h"
#include "settings/AppObjectCache.h"
#include "settings/IApiEnvironmentService.h"
#include "tests/support/DevServerFixture.h"
#include "tests/support/MainLoopPump.h"
#include "viewmodels/AsyncLoadViewModel.h"
#include "viewmodels/TwoCommandViewModel.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::async::Task;
using platform::async::Wait;
using platform::locator::Locator;

constexpr std::string_view WrongPassword = "wrong horse battery";

// Runs before the shell is built and again after the test, so neither an earlier run nor this one
// leaves a sign-in behind for the next.
void RemoveStoredSignIn() {
  AppObjectCache::EnsureInitialized();
  Wait(platform::cache::ObjectCache::Secure().Invalidate(std::vector<std::string>{
      std::string(ShellStateService::UserNameEntry), std::string(ShellStateService::PasswordEntry),
      std::string(ShellStateService::TokenEntry), std::string(ShellStateService::WorkspaceEntry)}));
}

// Work before the workspace ends that needs the server.
Task<> ListWorkspaces(std::shared_ptr<IServerApiClientProvider> clients) {
  const std::shared_ptr<IServerApi> api = co_await clients->GetClientAsync().ResumeOffMain();
  co_await api->Operation01().ResumeOffMain();
}

// The sign-in page and the flyout menu over the app's own shell state and the development server.
class AccountActionsOnDevServerTest : public testing::DevServerFixture {
 protected:
  void SetUp() override {
    RemoveStoredSignIn();
    DevServerFixture::SetUp();
    platform::locator::LogManager::Instance()->SetSink(logs_);
    shell_ = std::make_shared<ShellStateService>(auxProvider);
    // The shell must be ready before it is registered, so that a test does not begin with its
    // start-up still under way.
    Wait(shell_->Ready());
    Locator::Current().RegisterConstant<IShellStateService>(shell_);
    Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
    application_.SetMainPage(std::make_shared<platform::ui::ContentPage>());
    MainLoop::Instance().RunUntilIdle();
  }
  void TearDown() override {
    // Dialogs a failed test left open are closed first and the loop is drained, so that whatever
    // they still log is there for the check below.
    while (harness_.DismissDialog()) {
    }
    MainLoop::Instance().RunUntilIdle();
    // A rejected password must not reach the log, neither in the text nor in the error message.
    for (const auto& record : logs_->Records()) {
      EXPECT_EQ(record.Text.find(WrongPassword), std::string::npos) << record.Text;
      EXPECT_EQ(record.ErrorMessage.find(WrongPassword), std::string::npos) << record.ErrorMessage;
    }
    // The locator holds a reference to the shell as well, so it is reset before the fixture gives
    // up its own and the server is taken down.
    Locator::Current().Reset();
    shell_.reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
    DevServerFixture::TearDown();
    RemoveStoredSignIn();
  }

  const std::shared_ptr<platform::locator::CapturingSink> logs_ =
      std::make_shared<platform::locator::CapturingSink>();
  std::shared_ptr<ShellStateService> shell_;
  platform::ui::Application application_;
  platform::ui::Harness harness_;
};

TEST_F(AccountActionsOnDevServerTest, AWrongPasswordShowsTheAlertOnce) {
  AsyncLoadViewModel vm;
  vm.UserName.Set(UserName);
  vm.Password.Set(std::string(WrongPassword));
  const Task<platform::rx::Unit> execution = vm.SignInCommand->Execute().Start();
  ASSERT_TRUE(testing::PumpUntil([&] { return execution.IsCompleted(); }));
  // The command has completed while its alert is still open, so it does not wait for the answer.
  // Pumping for completion before answering therefore cannot hang.
  EXPECT_TRUE(harness_.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")));
  MainLoop::Instance().RunUntilIdle();
  // With the loop drained, a second alert would be open by now.
  EXPECT_FALSE(harness_.DismissDialog());
  EXPECT_FALSE(shell_->HasCredentials());
}

TEST_F(AccountActionsOnDevServerTest, WithTheServerStoppedTheMenuOffersTheLocalSignOutThatWorks) {
  Wait(shell_->SignInAsync(UserName, Password));
  // Sign-in and workspace start need the server, so they come before it is stopped. The first
  // listed workspace is used; at(0) throws if the list is empty.
  Wait(shell_->StartWorkspaceAsync(Wait(Api()->Operation01()).Items.at(0)));
  const auto clients = std::make_shared<ServerApiClientProvider>(environment, shell_);
  // Adds a server call to the work that has to finish before the workspace ends. Once the server
  // is gone this work fails, which is what makes the normal sign-out fail.
  const auto ending = shell_->WorkspaceEnding().Subscribe(
      [clients](const DeferralEventArgs& args) { args.AddTask(ListWorkspaces(clients)); });
  DropClients();
  server.reset();

  TwoCommandViewModel vm;
  const Task<platform::rx::Unit> execution = vm.SecondCommand->Execute().Start();
  ASSERT_TRUE(testing::PumpUntil([&] { return execution.IsCompleted(); }));
  // The failed sign-out has ended nothing yet: the workspace stays open until the user accepts the
  // local sign-out.
  EXPECT_TRUE(shell_->HasWorkspace());
  ASSERT_TRUE(harness_.AnswerDialog(TextResourceSet1::LocalSignOutAcceptText().value_or("")));
  // Accepting the dialog starts the local sign-out, which finishes later on the loop and so has to
  // be pumped for.
  EXPECT_TRUE(testing::PumpUntil([&] { return !shell_->HasCredentials(); }));
  EXPECT_FALSE(shell_->HasWorkspace());
}

}  // namespace
}  // namespace velkaro
