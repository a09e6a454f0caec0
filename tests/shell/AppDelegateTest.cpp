/*
 * Runs the app's launch and its notification handling on a simulated device. A test launches the
 * app and then gives it fetches, tokens, pushes or chosen actions, through the device or by
 * calling the delegate directly. The effects are read from shared places: the service locator,
 * telemetry records, log lines, the counters of Application and NotificationCenter, and the
 * pending action of the application object, where routed targets arrive. System version and
 * language are set before Launch, because the launch registers by them, and tests with several
 * such cases replace the device for each round.
 */
#include "shell/AppDelegate.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AppLaunchTest.h"
#include "ShownPage.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/UnobservedTaskError.h"
#include "platform/core/Error.h"
#include "platform/core/Event.h"
#include "platform/i18n/BundleStrings.h"
#include "platform/ios/app/Application.h"
#include "platform/ios/app/DeviceInfo.h"
#include "platform/ios/app/NotificationCenter.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/locator/Locator.h"
#include "platform/render/ImageSurface.h"
#include "platform/telemetry/Telemetry.h"
#include "platform/ui/Page.h"
#include "platform/ui/PlotView.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/Toolkit.h"
#include "server/AsyncOperationsService.h"
#include "server/DeferralEventArgs.h"
#include "server/IBackgroundWorkService.h"
#include "server/INotificationOptions.h"
#include "server/database/LocalDatabase.h"
#include "settings/MigratingKeyValueStore.h"
#include "settings/SharedAsyncService.h"
#include "settings/SharedDefaultsStore.h"
#include "shell/AppColors.h"
#include "shell/CustomPlotViewRenderer.h"
#include "shell/MainApplication.h"
#include "tests/platform/i18n/PreferredLanguagesOverride.h"
#include "tests/platform/render/PixelProbe.h"
#include "util/INotificationTargetSource.h"
#include "util/NotificationActions.h"
#include "viewmodels/IFormActionService.h"

namespace velkaro {
namespace {

using platform::ios::Application;
using platform::ios::NotificationCenter;
using platform::ios::PlatformDictionary;
using platform::ios::SystemVersion;
using platform::locator::Locator;
using platform::telemetry::TelemetryRecordType;

PlatformDictionary Json(const std::string& text) {
  return *platform::ios::ParseJson(text)->AsDictionary();
}

// The categories of the device's state, as the library's JSON.
boost::json::array Categories(const platform::ios::SimulatedDevice& device) {
  return platform::ios::ToJson(*device.State().Find("categories")).as_array();
}

// Background work whose run is the task given.
class ScriptedWork final : public IBackgroundWorkService {
 public:
  // RunAsync hands out this same task on each call, so the test decides beforehand whether the
  // work has finished, has failed or stays open.
  explicit ScriptedWork(platform::async::Task<> run) : run_(std::move(run)) {}
  platform::core::Event<DeferralEventArgs>& WorkRequested() override { return requested_; }
  platform::async::Task<> RunAsync() override { return run_; }

 private:
  platform::async::Task<> run_;
  platform::core::Event<DeferralEventArgs> requested_;
};

class AppDelegateTest : public testing::AppLaunchTest {
 protected:
  std::optional<std::string> Pending() { return App().PendingNotificationAction().Value(); }
};

TEST_F(AppDelegateTest, LaunchesInTheFixedOrderAndShowsTheFirstScreen) {
  ASSERT_TRUE(device->Launch());
  EXPECT_EQ(
      platform::ui::Toolkit::Calls(),
      (std::vector<std::string>{"Init", "InitImageLoading(true)", "InitCharts", "InitDrawing"}));
  platform::ui::PlotView plot;
  EXPECT_EQ(typeid(platform::ui::RendererRegistry::RendererFor(plot)),
            typeid(CustomPlotViewRenderer));

  Locator& locator = Locator::Current();
  EXPECT_EQ(locator.GetService<AppDelegate>().get(), &Delegate());
  EXPECT_EQ(locator.GetService<AppDelegate::IntPropertyHolder>()->Value(), 0);
  EXPECT_EQ(locator.GetService<INotificationTargetSource>().get(), &App());
  const auto options = locator.GetService<INotificationOptions>();
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->HasOptions());
  const auto actions = locator.GetService<IFormActionService>();
  ASSERT_NE(actions, nullptr);
  EXPECT_FALSE(actions->IsAvailable());
  // A dynamic_cast to a void pointer gives the start of the whole object, whichever interface the
  // pointer has. Equal results mean that one object serves as both the notification options and
  // the form actions.
  EXPECT_EQ(dynamic_cast<const void*>(options.get()), dynamic_cast<const void*>(actions.get()));
  const auto store =
      std::dynamic_pointer_cast<MigratingKeyValueStore>(locator.GetService<IKeyValueStore>());
  ASSERT_NE(store, nullptr);
  // Settings are read from the shared defaults first, with the cache-backed service as the one
  // legacy store that values are moved from.
  EXPECT_NE(std::dynamic_pointer_cast<SharedDefaultsStore>(store->Primary()), nullptr);
  ASSERT_EQ(store->LegacyStores().size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<SharedAsyncService>(store->LegacyStores()[0]), nullptr);
  EXPECT_TRUE(LocalDatabase::DatabasePath().string().starts_with(folder.Path().string()));
  EXPECT_NO_THROW(LocalDatabase::Connection());
  EXPECT_EQ(Application::Shared().MinimumBackgroundFetchInterval(), 900.0);

  const auto records = TelemetryRecords();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].Type, TelemetryRecordType::Start);
  EXPECT_EQ(records[0].Kinds, (std::vector<std::string>{"analytics", "crashes"}));
  EXPECT_EQ(records[1].Type, TelemetryRecordType::Event);
  EXPECT_EQ(records[1].Name, "AppStarted");

  EXPECT_EQ(testing::ShownPage(App()), "LoadingPage");
  // The loading page stays up while the two restores are open; completing them lets the app go on
  // to the login page.
  shell->Restored.SetResult(true);
  context->Restored.SetResult(true);
  ASSERT_TRUE(WaitForScreen("NavigationPage > LoginPage"));
  device->Screen().Screenshot(folder.Path() / "first.png");
  const auto shot = platform::render::ImageSurface::ReadPng((folder.Path() / "first.png").string());
  EXPECT_TRUE(platform::render::testing::Near(shot.PixelAt(4, 4), AppColors::PrimaryColor(), 2));
}

TEST_F(AppDelegateTest, ReportsUnhandledAndUnobservedFailures) {
  device->Launch();
  platform::async::ReportUnhandled(
      "Main loop", std::make_exception_ptr(platform::core::InvalidOperationError("broken")));
  // An int is passed here instead of an exception object, so there is no message to report; it has
  // to arrive as an event that names the type.
  platform::async::ReportUnhandled("Foreign code", std::make_exception_ptr(42));
  // The failed task is dropped at the end of this statement with nobody having read its error.
  [] {
    return platform::async::Task<>::FromError(
        std::make_exception_ptr(platform::core::KeyNotFoundError("lost")));
  }();
  // Brings the reports of dropped tasks forward to this point, so that they are in the records
  // read below.
  platform::async::FlushUnobserved();
  std::vector<platform::telemetry::TelemetryRecord> errors;
  std::vector<platform::telemetry::TelemetryRecord> events;
  for (const auto& record : TelemetryRecords()) {
    if (record.Type == TelemetryRecordType::Error) errors.push_back(record);
    if (record.Type == TelemetryRecordType::Event && record.Name != "AppStarted") {
      events.push_back(record);
    }
  }
  std::string reported;
  for (const auto& error : errors) reported += error.Errors.at(0).Message + "; ";
  for (const auto& event : events) reported += event.Name + "; ";
  ASSERT_EQ(errors.size(), 2u) << reported;
  EXPECT_EQ(errors[0].Errors.at(0).Message, "broken");
  EXPECT_TRUE(errors[0].Properties.empty());
  // The errors go from the outside in: the wrapper with the general message, the aggregate, then
  // the original failure. More entries after these are allowed.
  ASSERT_GE(errors[1].Errors.size(), 3u);
  EXPECT_EQ(errors[1].Errors[0].Message, "A task failed unobserved.");
  EXPECT_EQ(errors[1].Errors[1].TypeName, "platform::core::AggregateError");
  EXPECT_EQ(errors[1].Errors[2].Message, "lost");
  ASSERT_EQ(events.size(), 1u) << reported;
  EXPECT_EQ(events[0].Name, "UnhandledNonException");
  EXPECT_EQ(events[0].Properties, (platform::telemetry::TelemetryProperties{
                                      {"SenderType", "Foreign code"}, {"ObjectType", "int"}}));
  bool warned = false;
  for (const std::string& line : AppLogLines()) {
    warned = warned || line.starts_with("Warn ServiceRegistry: A task failed and nobody");
  }
  EXPECT_TRUE(warned);
}

TEST_F(AppDelegateTest, ABackgroundFetchReportsNewDataAlsoWhenItsWorkFailsOrNeverEnds) {
  device->Launch();
  // Short, because the third case uses up the whole wait; with the default of 25 seconds it would
  // take that long.
  Delegate().SetBackgroundFetchWait(platform::core::TimeSpan::FromMilliseconds(50));
  const platform::async::TaskCompletionSource<> never;
  struct Case {
    platform::async::Task<> Run;
    std::string Line;
  };
  for (const Case& c :
       {Case{platform::async::Task<>::Completed(), "Info AppDelegate: Background fetch finished."},
        Case{platform::async::Task<>::FromError(
                 std::make_exception_ptr(platform::core::InvalidOperationError("offline"))),
             "Warn AppDelegate: Background fetch failed."},
        Case{never.GetTask(), "Warn AppDelegate: Background fetch did not finish in time"}}) {
    // Replaces the work of the round before, so one launch serves the three cases.
    Locator::Current().RegisterConstant<IBackgroundWorkService>(
        std::make_shared<ScriptedWork>(c.Run));
    const platform::ios::FetchRecord fetch = device->PerformBackgroundFetch();
    EXPECT_EQ(fetch.Result, platform::ios::BackgroundFetchResult::NewData) << c.Line;
    // Far above the 50 milliseconds set and far below the default of 25 seconds, so it fails if
    // the setting is not used, without depending on exact timing.
    EXPECT_LT(fetch.MainThreadBlocked, platform::core::TimeSpan::FromSeconds(5));
    int lines = 0;
    for (const std::string& line : AppLogLines()) lines += line.starts_with(c.Line) ? 1 : 0;
    EXPECT_EQ(lines, 1) << c.Line;
  }
  EXPECT_EQ(Delegate().BackgroundFetchWait(), platform::core::TimeSpan::FromMilliseconds(50));
  EXPECT_EQ(AppDelegate().BackgroundFetchWait(), platform::core::TimeSpan::FromSeconds(25));
}

TEST_F(AppDelegateTest, ADeviceTokenReachesTheRegistrationAsTwoHexDigitsPerByte) {
  EXPECT_EQ(AppDelegate::DeviceTokenText({}), "");
  // Small bytes keep their leading zero: 0x0a becomes "0a", not "a", so the text is twice as long
  // as the token.
  EXPECT_EQ(AppDelegate::DeviceTokenText({0x00, 0x0a, 0xff, 0x7b}), "000aff7b");
  device->Launch();
  std::vector<uint8_t> token(32);
  // The cast keeps the low eight bits. Bytes 0 to 3 are 0, 9, 18 and 27, or 00 09 12 1b in hex;
  // the last is 31 * 9 = 279, less 256 is 23, or 17 in hex.
  for (std::size_t i = 0; i < token.size(); ++i) token[i] = static_cast<uint8_t>(i * 9);
  device->DeliverDeviceToken(token);
  const auto registration = Locator::Current().GetRequiredService<AsyncOperationsService>();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The token may be stored some time after its delivery returns, so the test polls, with a
  // deadline that turns a lost token into a failure instead of a hang.
  while (!registration->Settings().TextTwo && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const CoreRecord stored = registration->Settings();
  ASSERT_TRUE(stored.TextTwo.has_value());
  EXPECT_EQ(stored.TextTwo->size(), 64u);
  EXPECT_EQ(stored.TextTwo->substr(0, 8), "0009121b");
  EXPECT_EQ(stored.TextTwo->substr(62), "17");
  EXPECT_EQ(stored.TextThree, "ios");
  EXPECT_EQ(stored.TokenNumber, 2);
}

TEST_F(AppDelegateTest, RegistersForNotificationsAndClearsThemByTheSystemVersion) {
  // One row per way of asking the system: 14.0 goes through the notification center, 9.3 through
  // user notification settings and 7.1 through remote notification types.
  struct Case {
    SystemVersion Version;
    int AuthorizationRequests;
    bool Settings;
    bool Types;
    std::size_t Categories;
    int DeliveredRemovals;
  };
  for (const Case& c : {Case{{14, 0}, 1, false, false, 7, 2}, Case{{9, 3}, 0, true, false, 0, 0},
                        Case{{7, 1}, 0, false, true, 0, 0}}) {
    SCOPED_TRACE(c.Version.Text());
    // The counts below are exact, so each version starts on a new device, and the version is set
    // before the launch that depends on it.
    EndDevice();
    NewDevice();
    device->SetSystemVersion(c.Version);
    device->Launch();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Either way of registering ends the wait: 14.0 and 9.3 raise the count, while 7.1 sets the
    // types, giving 0 + 7. The main loop is run instead of sleeping, so that work queued for this
    // thread can go on.
    while (Application::Shared().RemoteNotificationRegistrations() +
                   Application::Shared().RegisteredRemoteNotificationTypes().value_or(0) ==
               0 &&
           std::chrono::steady_clock::now() < deadline) {
      platform::async::MainLoop::Instance().RunFor(platform::core::TimeSpan::FromMilliseconds(1));
    }
    const NotificationCenter& center = NotificationCenter::Current();
    EXPECT_EQ(center.AuthorizationRequests().size(), std::size_t(c.AuthorizationRequests));
    if (c.AuthorizationRequests > 0) {
      EXPECT_EQ(center.AuthorizationRequests()[0], 7);
    }
    EXPECT_EQ(Application::Shared().RegisteredUserNotificationSettings().has_value(), c.Settings);
    if (c.Settings) {
      EXPECT_EQ(*Application::Shared().RegisteredUserNotificationSettings(),
                (platform::ios::UserNotificationSettings{7, {}}));
    }
    EXPECT_EQ(Application::Shared().RegisteredRemoteNotificationTypes(),
              c.Types ? std::optional<int>(7) : std::nullopt);
    // In 7.1 the types call is itself the registration, so the separate count stays at 0.
    EXPECT_EQ(Application::Shared().RemoteNotificationRegistrations(), c.Types ? 0 : 1);
    EXPECT_EQ(center.NotificationCategories().size(), c.Categories);
    EXPECT_EQ(center.Delegate() != nullptr, c.Categories > 0);
    // The launch, then the activation that follows it.
    EXPECT_EQ(Application::Shared().BadgeWrites(), (std::vector<int64_t>{1, 0, 1, 0}));
    EXPECT_EQ(Application::Shared().LocalNotificationCancellations(), 2);
    EXPECT_EQ(center.DeliveredRemovals(), c.DeliveredRemovals);
    EXPECT_EQ(center.PendingRemovals(), c.DeliveredRemovals);
  }
}

TEST_F(AppDelegateTest, ARemoteNotificationIsLoggedAndRoutedOnlyWhenTheAppWasNotActive) {
  device->Launch();
  const PlatformDictionary payload = Json(R"({"aps": {"alert": "hot"}, "target": "HealthAlerts"})");
  std::vector<platform::ios::BackgroundFetchResult> results;
  // The app is active here, so the target in the payload is logged but must not become pending.
  Delegate().DidReceiveRemoteNotification(
      Application::Shared(), payload,
      [&](platform::ios::BackgroundFetchResult result) { results.push_back(result); });
  EXPECT_EQ(Pending(), std::nullopt);
  EXPECT_EQ(results, (std::vector{platform::ios::BackgroundFetchResult::NewData}));
  std::vector<std::string> logged;
  for (const std::string& line : AppLogLines()) {
    if (line.starts_with("Debug AppDelegate: ")) logged.push_back(line.substr(19));
  }
  EXPECT_EQ(logged,
            (std::vector<std::string>{"Remote notification received.",
                                      "aps: {\n    alert = hot;\n}", "target: HealthAlerts"}));

  device->MoveToBackground();
  device->DeliverPush(payload);
  EXPECT_EQ(Pending(), "HealthAlerts");
}

TEST_F(AppDelegateTest, WhatIsNoneOfTheThreeTargetsRoutesNothing) {
  device->Launch();
  // In turn: no target, a number, an unknown name and null.
  for (const char* payload :
       {R"({})", R"({"target": 5})", R"({"target": "Elsewhere"})", R"({"target": null})"}) {
    Delegate().ProcessRemoteNotification(Json(payload), false);
    // The temporary owner lives until the whole call has ended, so the raw pointer stays valid
    // while the delegate uses it.
    Delegate().HandleLocalNotification(std::make_unique<platform::ios::LocalNotification>(
                                           platform::ios::LocalNotification{"", Json(payload)})
                                           .get());
  }
  Delegate().HandleLocalNotification(nullptr);
  Delegate().HandleLocalNotification(
      std::make_unique<platform::ios::LocalNotification>().get());  // no user info
  platform::ios::LaunchOptions options;
  // The key is that of a local notification but the value is a plain text, so it must be ignored
  // even though the text itself looks like a payload.
  options.Set(std::string(platform::ios::LaunchOptions::LocalNotificationKey),
              platform::ios::PlatformValue(R"({"target": "HeatAlerts"})"));
  Delegate().HandleLaunchOptions(Application::Shared(), options);
  const auto center = NotificationCenter::Current().Delegate();
  ASSERT_NE(center, nullptr);
  // Opening the notification, dismissing it and an unknown action: none has a target, yet the
  // completion must run exactly once for each, since the system waits for it.
  for (const std::string_view identifier :
       {platform::ios::NotificationResponse::DefaultActionIdentifier,
        platform::ios::NotificationResponse::DismissActionIdentifier,
        std::string_view("velkaro.action.elsewhere")}) {
    int completions = 0;
    center->DidReceiveNotificationResponse(
        NotificationCenter::Current(),
        platform::ios::NotificationResponse{std::string(identifier), {}}, [&] { ++completions; });
    EXPECT_EQ(completions, 1) << identifier;
  }
  // Checked after the notifications, launch options and responses above, so a target left pending
  // by one of them shows here.
  EXPECT_EQ(Pending(), std::nullopt);
  int presentation = 0;
  center->WillPresentNotification(NotificationCenter::Current(), {},
                                  [&](int presented) { presentation = presented; });
  EXPECT_EQ(presentation, 7);
}

TEST_F(AppDelegateTest, ALaunchByALocalNotificationRoutesItsTargetToTheApplicationObject) {
  device->Launch(platform::ios::LocalNotification{"", Json(R"({"target": "SystemAlerts"})")});
  EXPECT_EQ(Pending(), "SystemAlerts");
}

TEST_F(AppDelegateTest, RegistersTheSevenCategoriesWithTitlesInTheDevicesLanguage) {
  for (const char* language : {"en", "de"}) {
    EndDevice();
    NewDevice();
    // Set before the launch, as the titles are chosen when the categories are registered.
    device->SetPreferredLanguage(language);
    device->Launch();
    const boost::json::array categories = Categories(*device);
    // Three groups give 2^3 - 1 = 7 combinations that are not empty; the last one registered holds
    // the actions of the three groups, with the system one at index 2.
    ASSERT_EQ(categories.size(), 7u);
    const boost::json::object& all = categories.back().as_object();
    EXPECT_EQ(all.at("identifier"), "heat-health-system-category");
    EXPECT_EQ(all.at("options"), 1);
    EXPECT_EQ(all.at("actions").at(2).at("title"),
              std::string(language) == "en" ? "Show system alerts" : "Systemalarme zeigen");
    EXPECT_EQ(all.at("actions").at(2).at("options"), 4);
  }
}

// French has no texts: the pages and the action titles both skip it for German. A language in
// the environment's locale form, or one that is no culture name, is the same language to both.
TEST_F(AppDelegateTest, PagesAndActionTitlesTakeTheFirstPreferredLanguageWithTexts) {
  const std::vector<std::string> lists[] = {{"fr", "de"}, {"de_DE.UTF-8"}, {"de-"}};
  for (const std::vector<std::string>& list : lists) {
    SCOPED_TRACE(list.front());
    EndDevice();
    NewDevice();
    // Stands before the launch and lives to the end of the round, so both the pages and the
    // categories are built under the same list.
    const platform::i18n::testing::PreferredLanguagesOverride languages(list);
    ASSERT_TRUE(device->Launch());
    shell->Restored.SetResult(true);
    context->Restored.SetResult(true);
    ASSERT_TRUE(WaitForScreen("NavigationPage > LoginPage"));
    const std::string shown = boost::json::serialize(device->Screen().Shown());
    const boost::json::array categories = Categories(*device);
    EXPECT_NE(shown.find("Anmelden"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Sign in"), std::string::npos) << shown;
    ASSERT_EQ(categories.size(), 7u);
    EXPECT_EQ(categories.back().at("actions").at(2).at("title"), "Systemalarme zeigen");
  }
}

// A composite alert push of the groups of the mask (bit 0 heat, 1 health, 2 system).
std::string CompositeAlert(int mask) {
  // In a Boost.JSON initializer, a list made up of pairs that begin with a string becomes an
  // object, which is why an object with a single member, such as the alert, needs double braces.
  // The mutable-content flag is what lets a notification service change a push before it is shown.
  boost::json::object push{{"aps", {{"alert", {{"body", "new alerts"}}}, {"mutable-content", 1}}},
                           {"type", "compositeAlertV1"}};
  const char* groups[] = {"heatAlerts", "healthAlerts", "systemAlerts"};
  // Mask 5, for example, has bits 0 and 2 set and adds heatAlerts with count 1 and systemAlerts
  // with count 3.
  for (int bit = 0; bit < 3; ++bit) {
    if ((mask & (1 << bit)) != 0) {
      push[groups[bit]] = {{"count", bit + 1}, {"expiresAfter", "2030-01-01T00:00:00.000Z"}};
    }
  }
  return boost::json::serialize(push);
}

TEST_F(AppDelegateTest, TheNotificationServiceNamesAnAppCategoryForEveryCombinationOfGroups) {
  device->Launch();
  for (int mask = 0; mask < 8; ++mask) {
    const platform::ios::NotificationContent rewritten =
        device->DeliverPush(Json(CompositeAlert(mask)));
    const std::optional<platform::ios::NotificationCategory> category =
        NotificationCenter::Current().CategoryFor(rewritten.CategoryIdentifier);
    // With no group in the push the category is named "category", which the app does not register,
    // so there are no actions to compare.
    if (mask == 0) {
      EXPECT_EQ(rewritten.CategoryIdentifier, "category");
      EXPECT_FALSE(category.has_value());
      continue;
    }
    ASSERT_TRUE(category.has_value()) << rewritten.CategoryIdentifier;
    std::vector<std::string> actions;
    for (const auto& action : category->Actions) actions.push_back(action.Identifier);
    std::vector<std::string> expected;
    for (int bit = 0; bit < 3; ++bit) {
      if ((mask & (1 << bit)) != 0) {
        // Relies on All listing the actions in the order of the mask bits: mask 5 expects All[0]
        // and then All[2].
        expected.emplace_back(NotificationActions::All[bit].Identifier);
      }
    }
    EXPECT_EQ(actions, expected) << rewritten.CategoryIdentifier;
  }
}

TEST_F(AppDelegateTest, ChoosingActionKOfARewrittenPushHandsTargetKToThePages) {
  device->Launch();
  for (const NotificationActions::Action& action : NotificationActions::All) {
    // Choosing an action makes the app active, as checked below, so each round has to go back to
    // the background first.
    device->MoveToBackground();
    // Mask 7 selects the category with the three actions, so the identifier of this round is there
    // to be chosen.
    device->DeliverPush(Json(CompositeAlert(7)));
    ASSERT_TRUE(device->ChooseAction(action.Identifier));
    EXPECT_EQ(Pending(), std::string(action.Target));
    EXPECT_EQ(Application::Shared().State(), platform::ios::ApplicationState::Active);
  }
}

}  // namespace
}  // namespace velkaro
