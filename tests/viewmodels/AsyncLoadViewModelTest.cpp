/*
 * Tests the sign-in page's view model: when sign-in is allowed, which failures raise an alert, how
 * stored credentials are restored and when the notice about the chosen environment shows. The
 * shell is a fake, while the environment service is real and works on a settings store in a
 * temporary folder. A test registers the environment before it creates the view model, then runs
 * commands by pumping the main loop. Teardown checks that the password used in the tests has not
 * reached the captured log.
 */
#include "viewmodels/AsyncLoadViewModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Error.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Harness.h"
#include "resources/TextResourceSet3.h"
#include "server/IShellStateService.h"
#include "settings/ApiEnvironmentService.h"
#include "settings/IApiEnvironmentService.h"
#include "settings/SharedDefaultsKeys.h"
#include "settings/SharedDefaultsStore.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/FakeShellState.h"
#include "tests/support/MainLoopPump.h"
#include "util/SharedHelpers.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::async::Task;
using platform::locator::Locator;

constexpr const char* Secret = "s3cret-Pa55";

// The app-group store, answering reads only once the test opens the gate.
class GatedStore final : public IKeyValueStore {
 public:
  void Open() { gate_.TrySetResult(); }

  // Reads wait at the gate while writes and removals go straight through, so a test can hold back
  // just the restore.
  Task<std::string> GetTextAsync(std::string key) override { return Read(this, std::move(key)); }
  Task<> SetTextAsync(std::string key, std::string json) override {
    return store_.SetTextAsync(std::move(key), std::move(json));
  }
  Task<> RemoveAsync(std::string key) override { return store_.RemoveAsync(std::move(key)); }

  // Gives direct access to the store behind the gate, to put values in place before a service
  // reads them.
  SharedDefaultsStore& Store() { return store_; }

 private:
  // A coroutine that takes the key by value, so that its frame owns the text across the
  // suspensions. The store is held by plain pointer and has to outlive a pending read. Both awaits
  // resume off the main thread, so a restore finishes on a worker.
  static Task<std::string> Read(GatedStore* self, std::string key) {
    co_await self->gate_.GetTask().ResumeOffMain();
    co_return co_await self->store_.GetTextAsync(std::move(key)).ResumeOffMain();
  }

  SharedDefaultsStore store_;
  platform::async::TaskCompletionSource<> gate_;
};

class AsyncLoadViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::locator::LogManager::Instance()->SetSink(sink_);
    // Settings written by a test land in its own temporary folder and do not carry over to the
    // next.
    platform::ios::DeviceFolders::SetRoot(device_.Path());
    Locator::Current().RegisterConstant<IShellStateService>(shell_);
    application_.SetMainPage(std::make_shared<platform::ui::ContentPage>());
    MainLoop::Instance().RunUntilIdle();
  }
  void TearDown() override {
    while (harness_.DismissDialog()) {
    }
    MainLoop::Instance().RunUntilIdle();
    // Causes are searched as well, since an inner error could carry the password even when the
    // outer message does not.
    for (const auto& record : sink_->Records()) {
      EXPECT_EQ(record.Text.find(Secret), std::string::npos) << record.Text;
      EXPECT_EQ(record.ErrorMessage.find(Secret), std::string::npos) << record.ErrorMessage;
      EXPECT_EQ(record.ErrorCauses.find(Secret), std::string::npos) << record.ErrorCauses;
    }
    Locator::Current().Reset();
    platform::ios::DeviceFolders::SetRoot(std::nullopt);
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // The real environment service over the app-group store, restored.
  std::shared_ptr<ApiEnvironmentService> Environment() {
    auto environment =
        std::make_shared<ApiEnvironmentService>(std::make_shared<SharedDefaultsStore>());
    // Returns once the stored choice has been read, so a view model created afterwards sees a
    // settled environment.
    MainLoop::Instance().RunUntil(environment->InitializationTask());
    Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
    return environment;
  }
  // Pumps the loop on this thread until the execution ends, then drains what its completion has
  // posted. An error is read and dropped here, so tests judge a failure by its effects, not by an
  // exception.
  static void Run(const Task<platform::rx::Unit>& execution) {
    while (!execution.IsCompleted()) MainLoop::Instance().RunOne();
    static_cast<void>(execution.Error());
    MainLoop::Instance().RunUntilIdle();
  }
  // Counts records whose text equals the given one exactly; a longer text that contains it does
  // not count.
  int Logged(std::string_view text) const {
    int count = 0;
    for (const auto& record : sink_->Records()) count += record.Text == text;
    return count;
  }

  const std::shared_ptr<platform::locator::CapturingSink> sink_ =
      std::make_shared<platform::locator::CapturingSink>();
  platform::ios::tests::TempFolder device_;
  const std::shared_ptr<testing::FakeShellState> shell_ =
      std::make_shared<testing::FakeShellState>();
  platform::ui::Application application_;
  platform::ui::Harness harness_;
};

TEST_F(AsyncLoadViewModelTest, SignInCanExecuteOnlyWithTwoTextsThatAreNotBlank) {
  Environment();
  AsyncLoadViewModel vm;
  struct Case {
    std::optional<std::string> User;
    std::optional<std::string> Password;
    bool CanExecute;
  };
  // Spaces and tabs alone count as blank, but a text with other characters is accepted with its
  // surrounding spaces.
  const Case cases[] = {
      {std::nullopt, std::nullopt, false},
      {"anna", std::nullopt, false},
      {"anna", "", false},
      {"anna", "  \t", false},
      {"   ", Secret, false},
      {"", Secret, false},
      {"anna", Secret, true},
      {" anna ", " x ", true},
  };
  for (const Case& c : cases) {
    vm.UserName.Set(c.User);
    vm.Password.Set(c.Password);
    // CanExecute follows the two properties by way of the main loop, so the loop is drained before
    // the state is read.
    MainLoop::Instance().RunUntilIdle();
    EXPECT_EQ(vm.SignInCommand->CanExecuteNow(), c.CanExecute)
        << c.User.value_or("<none>") << "/" << c.Password.value_or("<none>");
  }
  Run(vm.SignInCommand->Execute().Start());
  // The user name of the last case arrives with its spaces: blanks matter for the check but are
  // not trimmed from what is sent.
  EXPECT_EQ(shell_->Calls(), std::vector<std::string>{"SignIn( anna )"});
}

TEST_F(AsyncLoadViewModelTest, TheNoticeShowsForEveryEnvironmentButTheFirst) {
  const auto environment = Environment();
  AsyncLoadViewModel vm;
  MainLoop::Instance().RunUntilIdle();
  EXPECT_FALSE(vm.HasNotice());
  EXPECT_EQ(vm.Notice(), std::nullopt);

  const auto& environments = AsyncLoadViewModel::Environments();
  ASSERT_EQ(environments.size(), 6u);
  // Choosing an environment does two things at once: it changes the address in use and stores the
  // position in the list, here 3, for the next launch.
  Run(vm.SelectEnvironmentCommand->Execute(environments[3]).Start());
  EXPECT_EQ(environment->CurrentBaseUrl(), environments[3].BaseUrl);
  EXPECT_EQ(vm.Notice(), TextResourceSet3::TestEnvironmentText());
  EXPECT_TRUE(vm.HasNotice());
  EXPECT_EQ(SharedDefaultsStore().Get<int32_t>(SharedDefaultsKeys::ApiUrl), 3);

  // Announced also when it stays the same.
  std::vector<std::string> announced;
  const auto changes =
      vm.PropertyChanged().Subscribe([&](const platform::rx::PropertyChangeArgs& args) {
        announced.push_back(args.PropertyName);
      });
  Run(vm.SelectEnvironmentCommand->Execute(environments[5]).Start());
  // The notice text was already showing for environment 3, yet both names are announced again,
  // Notice before HasNotice.
  EXPECT_EQ(announced, (std::vector<std::string>{"Notice", "HasNotice"}));

  Run(vm.SelectEnvironmentCommand->Execute(environments[0]).Start());
  EXPECT_FALSE(vm.HasNotice());
}

TEST_F(AsyncLoadViewModelTest, BeforeTheRestoreThereIsNoNoticeAndItFollowsTheRestoredChoice) {
  const auto store = std::make_shared<GatedStore>();
  // The choice is stored before the service exists, so the notice can come only from the restore
  // and not from a command.
  store->Store().Set<int32_t>(SharedDefaultsKeys::ApiUrl, 2);
  const auto environment = std::make_shared<ApiEnvironmentService>(store);
  Locator::Current().RegisterConstant<IApiEnvironmentService>(environment);
  AsyncLoadViewModel vm;
  MainLoop::Instance().RunUntilIdle();
  // Until the restore is through there is no address at all. The view model must treat this as
  // "not known yet" and show no notice.
  ASSERT_EQ(environment->CurrentBaseUrl(), std::nullopt);
  EXPECT_FALSE(vm.HasNotice());

  store->Open();
  // The restore's answer is posted to the main loop after the task completes on a worker.
  EXPECT_TRUE(testing::PumpUntil([&] { return vm.HasNotice(); }));
}

TEST_F(AsyncLoadViewModelTest, OnlyABareRefusalIsSilent) {
  Environment();
  // Builds the error of a token request that the server answered with the given status.
  const auto reply = [](int status) {
    return std::make_exception_ptr(platform::net::ApiError(
        platform::net::HttpMethod::Post, "https://server.invalid/velkaro.api/token", status,
        "Status " + std::to_string(status), {}, ""));
  };
  struct Case {
    const char* Name;
    std::exception_ptr Error;
    bool Alert;
  };
  // A bare 401 reply stays silent, but a sign-in error that wraps an authentication failure raises
  // the alert. What decides is therefore the outer error, not whether a refusal lies somewhere in
  // the chain.
  const Case cases[] = {
      {"refused", reply(401), false},
      {"server failure", reply(500), true},
      {"wrong password",
       std::make_exception_ptr(platform::core::Error(
           "Sign-in failed.", std::make_exception_ptr(platform::core::AuthenticationError()))),
       true},
  };
  for (const Case& c : cases) {
    sink_->Clear();
    // The error is copied into the lambda, since the fake shell keeps the answer beyond this pass
    // of the loop.
    shell_->Answer = [error = c.Error](const std::string&) { return Task<>::FromError(error); };
    AsyncLoadViewModel vm;
    vm.UserName.Set("anna");
    vm.Password.Set(Secret);
    Run(vm.SignInCommand->Execute().Start());
    // The failure is logged once in every case, the silent one included, and before the user has
    // answered anything.
    EXPECT_EQ(Logged(AsyncLoadViewModel::SignInFailedLogText), 1) << c.Name << ": before the alert";
    // AnswerDialog tells whether there was a dialog to answer, so for the silent case the expected
    // result is false.
    EXPECT_EQ(harness_.AnswerDialog(TextResourceSet3::AlertCloseText().value_or("")), c.Alert)
        << c.Name;
    MainLoop::Instance().RunUntilIdle();
    EXPECT_FALSE(harness_.DismissDialog()) << c.Name << ": one alert only";
    // Either log text counts as a sign of the common error handling. For the silent case neither
    // may appear.
    const bool handled =
        Logged(SharedHelpers::HandleErrorLogText) + Logged(SharedHelpers::SignInSwitchLogText) > 0;
    EXPECT_EQ(handled, c.Alert) << c.Name << ": reported after the alert";
  }
}

TEST_F(AsyncLoadViewModelTest, RestoreReadsBothTextsAndAFailedReadEmptiesThePassword) {
  Environment();
  shell_->StoredUserName = "anna";
  shell_->StoredPassword = Secret;
  AsyncLoadViewModel vm;
  Run(vm.RestoreCommand->Execute().Start());
  EXPECT_EQ(vm.UserName.Get(), "anna");
  EXPECT_EQ(vm.Password.Get(), Secret);
  EXPECT_TRUE(sink_->Records().empty());

  shell_->StoredUserName = "bert";
  // From here the user name can still be read but the password cannot.
  shell_->PasswordFailure =
      std::make_exception_ptr(platform::core::InvalidOperationError("The store is locked."));
  Run(vm.RestoreCommand->Execute().Start());
  EXPECT_EQ(vm.UserName.Get(), "bert");
  // The password from the first restore is cleared, not kept; otherwise the page would pair bert
  // with anna's password.
  EXPECT_EQ(vm.Password.Get(), "");
  // The successful restore logged nothing, so this single record belongs to the failed read. It
  // carries the error, while the command itself goes on to finish.
  ASSERT_EQ(sink_->Records().size(), 1u);
  EXPECT_TRUE(sink_->Records()[0].HasError());
}

}  // namespace
}  // namespace velkaro
