/*
 * Checks the shared answer to failures: a refused user is sent back to sign-in, while any other
 * error is logged and takes down the loading overlay. The page switch is posted to the main loop,
 * so tests run the loop until idle before they look at the pages. The fixture supplies a capturing
 * log sink, counted fake pages and an application with a home page. The tests without a fixture
 * cover the helpers that search a chain of wrapped errors or read a server's message.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/dialogs/DialogService.h"
#include "platform/locator/CapturingSink.h"
#include "platform/locator/Locator.h"
#include "platform/locator/LogManager.h"
#include "platform/net/ApiError.h"
#include "platform/net/HttpErrors.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/NavigationPage.h"
#include "tests/support/FakeAppPages.h"
#include "util/IAppPages.h"
#include "util/SharedHelpers.h"

namespace velkaro {
namespace {

using platform::async::MainLoop;
using platform::locator::Locator;
using platform::locator::LogLevel;
using platform::net::ApiError;
using platform::net::HttpMethod;
using platform::ui::ContentPage;
using platform::ui::NavigationPage;

// The body holds a message on purpose, so a test can tell whether it leaks into the log.
std::exception_ptr Reply(int status) {
  return std::make_exception_ptr(
      ApiError(HttpMethod::Get, "https://server.invalid/velkaro.api/records", status,
               "Status " + std::to_string(status), {}, R"({"message":"no"})"));
}

class HandleErrorTest : public ::testing::Test {
 protected:
  // The sink and the page maker are in place before the loop first runs, so nothing that happens
  // during start-up misses them.
  void SetUp() override {
    platform::locator::LogManager::Instance()->SetSink(sink_);
    Locator::Current().RegisterConstant<IAppPages>(pages_);
    platform::dialogs::DialogService::Instance().Reset();
    application_->SetMainPage(std::make_shared<NavigationPage>(home_));
    MainLoop::Instance().RunUntilIdle();
  }
  // Posted work has to finish before the locator and the sink are taken away, or it would run
  // without them or reach into the next test.
  void TearDown() override {
    MainLoop::Instance().RunUntilIdle();
    platform::dialogs::DialogService::Instance().Reset();
    Locator::Current().Reset();
    platform::locator::LogManager::Instance()->SetSink(nullptr);
  }

  // The overlay a command shows while it runs.
  void ShowLoading() {
    loading_ = platform::dialogs::DialogService::Instance().ShowLoading("Loading");
    MainLoop::Instance().RunUntilIdle();
    ASSERT_TRUE(platform::dialogs::DialogService::Instance().Loading());
  }

  // Records of other levels are left out, so an empty result means no errors, not an empty log.
  std::vector<platform::locator::LogRecord> Errors() const {
    std::vector<platform::locator::LogRecord> errors;
    for (auto& record : sink_->Records()) {
      if (record.Level == LogLevel::Error) errors.push_back(record);
    }
    return errors;
  }

  // Sign-in has to be the only page on the stack: were it pushed on top of the home page, the user
  // could still go back.
  bool ShowsSignIn() const {
    const auto stack = application_->MainPage()->GetNavigation().NavigationStack();
    return stack.size() == 1 && pages_->IsSignInPage(*stack.front());
  }

  const std::shared_ptr<platform::locator::CapturingSink> sink_ =
      std::make_shared<platform::locator::CapturingSink>();
  const std::shared_ptr<testing::FakeAppPages> pages_ = std::make_shared<testing::FakeAppPages>();
  const std::shared_ptr<ContentPage> home_ = std::make_shared<ContentPage>();
  std::unique_ptr<platform::ui::Application> application_ =
      std::make_unique<platform::ui::Application>();
  // Keeps the overlay's handle for the length of the test, so that an overlay gone after
  // HandleError was not closed by this handle going out of scope.
  platform::rx::Disposable loading_;
};

TEST_F(HandleErrorTest, ARefusedUserGoesBackToSignInOnceAndNothingIsLogged) {
  SharedHelpers::HandleError(Reply(401));
  EXPECT_FALSE(ShowsSignIn()) << "the switch is posted, not run at once";
  MainLoop::Instance().RunUntilIdle();
  EXPECT_TRUE(ShowsSignIn());
  EXPECT_EQ(pages_->SignInPages, 1);
  // Kept to compare identity later: a second switch would put another page object in its place.
  const auto signIn = application_->MainPage();

  // Already there: a second refusal, from any thread, changes nothing.
  platform::async::Wait(
      platform::async::RunOnThreadPool([] { SharedHelpers::HandleError(Reply(401)); }));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(application_->MainPage(), signIn);
  EXPECT_EQ(pages_->SignInPages, 1);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(HandleErrorTest, TheRefusalIsFoundInsideTheErrorsOfTheServicesInBetween) {
  const auto wrapped = [](std::exception_ptr inner) {
    return std::make_exception_ptr(platform::core::Error("Sign-in failed.", inner));
  };
  // The three errors carry the refusal at depth zero, one and two, as an authentication error or
  // as a 401 reply.
  for (const auto& error : {std::make_exception_ptr(platform::core::AuthenticationError()),
                            wrapped(std::make_exception_ptr(platform::core::AuthenticationError())),
                            wrapped(wrapped(Reply(401)))}) {
    // A fresh page replaces the sign-in page of the previous round; otherwise the helper would
    // find it already there and make no new one. Three rounds therefore make three pages.
    application_->SetMainPage(std::make_shared<NavigationPage>(std::make_shared<ContentPage>()));
    MainLoop::Instance().RunUntilIdle();
    ShowLoading();
    SharedHelpers::HandleError(error);
    MainLoop::Instance().RunUntilIdle();
    EXPECT_TRUE(ShowsSignIn()) << platform::core::MessageOf(error);
  }
  EXPECT_EQ(pages_->SignInPages, 3);
  EXPECT_TRUE(Errors().empty());
}

// The error comes from a pool thread, yet the overlay is gone once the main loop has run, and the
// home page stays where it was.
TEST_F(HandleErrorTest, AnyOtherErrorIsLoggedOnceAndHidesTheOverlayFromAnyThread) {
  ShowLoading();
  platform::async::Wait(
      platform::async::RunOnThreadPool([] { SharedHelpers::HandleError(Reply(500)); }));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_FALSE(platform::dialogs::DialogService::Instance().Loading());
  EXPECT_EQ(application_->MainPage()->GetNavigation().NavigationStack().front(), home_);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Text, SharedHelpers::HandleErrorLogText);
  EXPECT_NE(errors[0].ErrorType.find("ApiError"), std::string::npos) << errors[0].ErrorType;
  // The reply's body contains the word "message", so finding it here would mean that the body was
  // logged.
  EXPECT_EQ(errors[0].ErrorMessage.find("message"), std::string::npos) << "no reply body";

  ShowLoading();
  // Even without an error the overlay is hidden and an entry is logged, which brings the count to
  // 2.
  SharedHelpers::HandleError(nullptr);
  MainLoop::Instance().RunUntilIdle();
  EXPECT_FALSE(platform::dialogs::DialogService::Instance().Loading());
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(pages_->SignInPages, 0);
}

// Takes away first the page maker, then the application. Each time the refusal ends in one error
// entry instead of a switch or a throw.
TEST_F(HandleErrorTest, WithoutAPageMakerOrAMainPageTheSwitchLogsAndChangesNothing) {
  Locator::Current().Reset();
  SharedHelpers::HandleError(Reply(401));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(application_->MainPage()->GetNavigation().NavigationStack().front(), home_);
  ASSERT_EQ(Errors().size(), 1u);
  // The text is that of the failed switch, not the one used for ordinary errors.
  EXPECT_EQ(Errors()[0].Text, SharedHelpers::SignInSwitchLogText);

  Locator::Current().RegisterConstant<IAppPages>(pages_);
  // With the application gone there is no main page to replace, and the page maker is not even
  // asked: its count is still 0 at the end.
  application_.reset();
  SharedHelpers::HandleError(Reply(401));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(Errors().size(), 2u);
  EXPECT_EQ(pages_->SignInPages, 0);
}

// The search follows inner errors to any tested depth. A thrown value that is no error object,
// such as 42, and a null pointer give false instead of throwing.
TEST(IsRefusedUserTest, A401OrAnAuthenticationErrorAnywhereInTheChain) {
  const auto wrapped = [](std::exception_ptr inner) {
    return std::make_exception_ptr(platform::core::Error("Sign-out failed.", inner));
  };
  EXPECT_TRUE(SharedHelpers::IsRefusedUser(Reply(401)));
  EXPECT_TRUE(SharedHelpers::IsRefusedUser(wrapped(wrapped(Reply(401)))));
  EXPECT_TRUE(SharedHelpers::IsRefusedUser(
      wrapped(std::make_exception_ptr(platform::core::AuthenticationError()))));
  EXPECT_FALSE(SharedHelpers::IsRefusedUser(wrapped(Reply(500))));
  EXPECT_FALSE(SharedHelpers::IsRefusedUser(std::make_exception_ptr(42)));
  EXPECT_FALSE(SharedHelpers::IsRefusedUser(nullptr));
}

// The end's own part, once it has begun, runs in the tests of what answers failures.
TEST(ComesFromTheAppsEndTest, ACanceledRequestAnywhereInTheChain) {
  const auto wrapped = [](std::exception_ptr inner) {
    return std::make_exception_ptr(
        platform::core::Error("The workspace could not be started.", inner));
  };
  const auto canceled = std::make_exception_ptr(platform::net::RequestCanceledError());
  EXPECT_TRUE(SharedHelpers::ComesFromTheAppsEnd(canceled));
  EXPECT_TRUE(SharedHelpers::ComesFromTheAppsEnd(wrapped(wrapped(canceled))));
  EXPECT_FALSE(SharedHelpers::ComesFromTheAppsEnd(wrapped(Reply(500))));
  // A timeout also ends a request early, but it is not a cancellation and must not count as the
  // app's end.
  EXPECT_FALSE(SharedHelpers::ComesFromTheAppsEnd(
      wrapped(std::make_exception_ptr(platform::net::HttpTimeoutError("late")))));
  EXPECT_FALSE(SharedHelpers::ComesFromTheAppsEnd(std::make_exception_ptr(42)));
  EXPECT_FALSE(SharedHelpers::ComesFromTheAppsEnd(nullptr));
}

// The body must be a JSON object whose "message" is a string. Empty text, HTML, an array, a bare
// string, or a null or numeric message all give no value, and text that is not JSON does not
// throw.
TEST(ServerErrorTextTest, TheMessageOfTheReplyBodyOrNone) {
  const auto text = [](std::string body) {
    return SharedHelpers::ServerErrorText(
        ApiError(HttpMethod::Post, "https://server.invalid/x", 400, "Bad Request", {}, body));
  };
  EXPECT_EQ(text(R"({"message":"The tag is in use."})"), "The tag is in use.");
  EXPECT_EQ(text(R"({"message":"Tag in use","code":7})"), "Tag in use");
  for (const char* body : {"", "{}", R"({"message":null})", "<html>Bad Request</html>", "[]",
                           R"({"message":5})", R"("message")"}) {
    EXPECT_EQ(text(body), std::nullopt) << body;
  }
}

}  // namespace
}  // namespace velkaro
