/*
 * Drives a simulated device through launches, state changes, pushes, notification answers and
 * runner scripts, then compares what the app delegate and its notification centre delegate
 * recorded with the expected order of calls. The tests read results from those records, from the
 * shared Application and NotificationCenter, and from the content that delivering a push returns.
 * The basic fixture runs without an extension program; the derived one names one, so pushes marked
 * mutable are rewritten before the app sees them. GoogleTest builds a new fixture for each test,
 * so each starts with its own folder and device.
 */
#include "platform/ios/app/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestAppDelegate.h"
#include "platform/core/ExactDecimal.h"
#include "platform/ios/app/Application.h"
#include "platform/ios/app/DeviceRunner.h"
#include "platform/ios/app/NotificationCenter.h"
#include "platform/ios/common/PlatformJson.h"
#include "platform/ios/common/UserDefaults.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::ios {
namespace {

using tests::TestAppDelegate;
using Calls = std::vector<std::string>;

// Dereferences the parse result unchecked, so the text must be valid JSON with an object at the
// top. The dictionary is returned by value because the parsed value dies with this statement.
PlatformDictionary Push(const char* json) { return *ParseJson(json)->AsDictionary(); }

class SimulatedDeviceTest : public ::testing::Test {
 protected:
  // Settings() runs while the members are still being initialised and reads folder, which is
  // declared first and so already built.
  explicit SimulatedDeviceTest(std::optional<std::string> extension = std::nullopt)
      : device([] { return std::make_shared<TestAppDelegate>(); }, Settings(extension)) {}

  DeviceSettings Settings(std::optional<std::string> extension) const {
    DeviceSettings settings;
    settings.Folder = folder.Path();
    settings.ExtensionProgram = std::move(extension);
    settings.ExtensionArguments = {"--budget", "5"};
    return settings;
  }

  // The delegate comes from the factory given to the device, so the cast holds; a delegate of
  // another type would throw std::bad_cast. The tests call this only after the app has been
  // started.
  TestAppDelegate& App() { return dynamic_cast<TestAppDelegate&>(*device.Delegate()); }

  // Must stay above device: the device's settings take this path at construction, and members are
  // destroyed in reverse order, so the folder outlives the device.
  tests::TempFolder folder;
  SimulatedDevice device;
};

TEST_F(SimulatedDeviceTest, RunsTheLifeCycleOnTheMainThread) {
  EXPECT_FALSE(device.IsRunning());
  EXPECT_TRUE(device.Launch());
  device.MoveToBackground();
  EXPECT_EQ(Application::Shared().State(), ApplicationState::Background);
  device.ReturnToForeground();
  device.Activate();
  // Activate() on an app that is already active is reported again, hence the two "active" entries
  // at the end.
  EXPECT_EQ(App().Calls,
            (Calls{"launch", "active", "background", "foreground", "active", "active"}));
  EXPECT_TRUE(App().AllOnMainThread);
  EXPECT_EQ(Application::Shared().State(), ApplicationState::Active);
  EXPECT_EQ(Application::Shared().MinimumBackgroundFetchInterval(), 900.0);
}

TEST_F(SimulatedDeviceTest, LaunchesByALocalNotification) {
  device.Launch(LocalNotification{"Open", PlatformDictionary{{"target", "heat"}}});
  // Looks at the first call, because becoming active is recorded after the launch. The text is the
  // notification's dictionary in its printed form.
  EXPECT_EQ(App().Calls.front(), "launch by {\n    target = heat;\n}");
}

TEST_F(SimulatedDeviceTest, RecordsFetchResultsAndTheMainThreadBlock) {
  device.Launch();
  const FetchRecord fetch = device.PerformBackgroundFetch();
  EXPECT_EQ(fetch.Result, BackgroundFetchResult::NewData);
  // Only a lower bound is checked, as the upper one would depend on how busy the machine is.
  EXPECT_GE(fetch.MainThreadBlocked, core::TimeSpan::FromMilliseconds(3));
  EXPECT_EQ(device.Fetches().size(), 1u);
  device.DeliverDeviceToken(std::vector<uint8_t>(32, 0xab));
  EXPECT_EQ(App().Calls.back(), "token 32");
}

// In the foreground the push goes to the centre's delegate, in the background to the app delegate,
// so the centre hears of the first only. The second push carries no badge and leaves the 2 in
// place. Both remain listed as delivered.
TEST_F(SimulatedDeviceTest, APushReachesTheAppByItsState) {
  device.Launch();
  device.DeliverPush(Push(R"({"aps": {"alert": "in front", "badge": 2}})"));
  device.MoveToBackground();
  device.DeliverPush(Push(R"({"aps": {"alert": "behind"}, "target": "x"})"));
  EXPECT_EQ(App().Center->Calls, (Calls{"willPresent in front"}));
  EXPECT_EQ(App().Calls.back(), "remote 2");
  EXPECT_EQ(Application::Shared().BadgeNumber(), 2);
  EXPECT_EQ(NotificationCenter::Current().DeliveredNotifications().size(), 2u);
}

// The first push arrives in the background, so it gives no "willPresent". Choosing "open" brings
// the app forward, which is why the second and third pushes do. Dismissing leaves the app in
// front.
TEST_F(SimulatedDeviceTest, ActionsRouteToTheCentresDelegate) {
  device.Launch();
  device.MoveToBackground();
  const char* push = R"({"aps": {"alert": "hot", "category": "heat-category"}})";
  device.DeliverPush(Push(push));
  ASSERT_TRUE(device.ChooseAction("open"));
  EXPECT_EQ(Application::Shared().State(), ApplicationState::Active) << "a foreground action";
  device.DeliverPush(Push(push));
  ASSERT_TRUE(device.ChooseAction(std::string(NotificationResponse::DismissActionIdentifier)));
  device.DeliverPush(Push(R"({"aps": {"alert": "plain"}})"));
  ASSERT_TRUE(device.ChooseAction(std::string(NotificationResponse::DismissActionIdentifier)));
  EXPECT_EQ(App().Center->Calls,
            (Calls{"response open hot", "willPresent hot",
                   "response NotificationDismissActionIdentifier hot", "willPresent plain"}))
      << "only a category with a custom dismissal hears of it";
  EXPECT_TRUE(NotificationCenter::Current().DeliveredNotifications().empty());
  // Each answer used up one of the three notifications, so none is left to choose an action for.
  EXPECT_FALSE(device.ChooseAction("open"));
}

// Delivery alone does not start the app; the notification is kept until the default action
// launches it, and the response then reaches the centre's delegate.
TEST_F(SimulatedDeviceTest, APushWhileNotRunningWaitsForTheUsersAnswer) {
  device.DeliverPush(Push(R"({"aps": {"alert": "cold", "category": "heat-category"}})"));
  EXPECT_FALSE(device.IsRunning());
  EXPECT_EQ(NotificationCenter::Current().DeliveredNotifications().size(), 1u);
  ASSERT_TRUE(device.ChooseAction(std::string(NotificationResponse::DefaultActionIdentifier)));
  EXPECT_EQ(App().Calls, (Calls{"launch", "active"}));
  EXPECT_EQ(App().Center->Calls, (Calls{"response NotificationDefaultActionIdentifier cold"}));
}

class SimulatedDeviceWithServiceTest : public SimulatedDeviceTest {
 protected:
  // The program comes from a macro that the build has to define for this file to compile.
  SimulatedDeviceWithServiceTest() : SimulatedDeviceTest(VELKARO_TEST_NOTIFICATION_SERVICE) {}
};

TEST_F(SimulatedDeviceWithServiceTest, MutablePushesPassThroughTheServiceProgram) {
  device.SetPreferredLanguage("en");
  device.Launch();
  const NotificationContent rewritten = device.DeliverPush(Push(
      R"({"aps": {"alert": {"title": "T", "subtitle": "S", "body": "B"}, "mutable-content": 1},)"
      R"( "tone": "a.caf"})"));
  EXPECT_EQ(rewritten.Body, "rewritten: B");
  EXPECT_EQ(rewritten.Title, "T");
  EXPECT_EQ(rewritten.Subtitle, "S");
  // The push has no badge, so the 3 can only come from the service; title and subtitle pass
  // through unchanged.
  EXPECT_EQ(rewritten.Badge, 3);
  EXPECT_EQ(rewritten.Sound, NotificationSound::Named("a.caf"));
  EXPECT_EQ(App().Center->Calls, (Calls{"willPresent rewritten: B"}));
  const std::vector<std::string> log = device.LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("Test service rewrote ")) << log[0];

  const NotificationContent plain =
      device.DeliverPush(Push(R"({"aps": {"alert": {"body": "as sent"}}})"));
  EXPECT_EQ(plain.Body, "as sent");
  // The plain push skips the service and names no badge, so the app still shows the one set by the
  // rewritten push.
  EXPECT_EQ(Application::Shared().BadgeNumber(), 3);
}

// The runner's push hands the service the bytes of its file, as a real host would: written anew,
// a number too large for a double would make a push the service cannot read.
TEST_F(SimulatedDeviceWithServiceTest, TheRunnersPushGivesTheServiceItsBytesAsSent) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the runner opens it.
  std::ofstream(folder.Path() / "push.json")
      << R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1}, "ids": [7001, 4E487]})";
  std::istringstream commands("launch\npush push.json\n");
  std::ostringstream output;
  std::ostringstream errors;
  ASSERT_EQ(DeviceRunner(device, folder.Path()).Run(commands, output, errors), 0) << errors.str();
  const std::vector<std::string> log = device.LogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("Test service rewrote ")) << log[0];
}

// A number no double holds passes through the service as it came, and everything the runner
// writes of it is still JSON.
TEST_F(SimulatedDeviceWithServiceTest, ANumberNoDoubleHoldsKeepsThePushRewritten) {
  // The service words its text by the device's language, so the language is fixed before the
  // English wording is expected.
  device.SetPreferredLanguage("en");
  const NotificationContent rewritten = device.DeliverPush(
      Push(R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1}, "extra": 1E400})"));
  EXPECT_EQ(rewritten.Body, "rewritten: B");
  const PlatformValue* extra = rewritten.UserInfo.Find("extra");
  ASSERT_TRUE(extra && extra->AsUnboundedNumber());
  EXPECT_EQ(extra->AsUnboundedNumber()->Text, "1E400");

  std::ofstream(folder.Path() / "push.json")
      << R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1},)"
      << R"( "ids": [7001, -4E487, 18446744073709551615]})";
  std::istringstream commands("launch\npush push.json\ndump\n");
  std::ostringstream output;
  std::ostringstream errors;
  ASSERT_EQ(DeviceRunner(device, folder.Path()).Run(commands, output, errors), 0) << errors.str();
  std::istringstream lines(output.str());
  int written = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("{")) continue;
    ++written;
    EXPECT_TRUE(ParseJson(line)) << line;
  }
  // Without this count the loop would pass even if no line began with a brace.
  EXPECT_EQ(written, 2) << "the content shown and the device's state";
  EXPECT_NE(output.str().find(R"("ids":[7001,-4E487,18446744073709551615])"), std::string::npos)
      << output.str();
}

// The device's state shows the ids of a push, through the service or not, as the values that came.
TEST_F(SimulatedDeviceWithServiceTest, TheStateShowsEveryNumberOfAPushAsTheValueThatCame) {
  // Values that a double or a 64-bit integer would spoil: 9007199254740993 is 2^53 + 1, which a
  // double rounds to ...992; 1e-400 would become zero and -4E487 would overflow;
  // 18446744073709551616 is 2^64, one past the largest unsigned 64-bit integer.
  const char* ids[] = {
      "7001",   "9007199254740993.0",     "0.10000000000000001",     "2.5", "1e-400",
      "-4E487", "18446744073709551616e0", "123456789012345678901234"};
  std::string list;
  for (const char* id : ids) list += std::string(list.empty() ? "" : ",") + id;
  std::ofstream(folder.Path() / "mutable.json")
      << R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1}, "ids": [)" << list << "]}";
  std::ofstream(folder.Path() / "plain.json")
      << R"({"aps": {"alert": {"body": "B"}}, "ids": [)" << list << "]}";
  std::istringstream commands("launch\npush mutable.json\npush plain.json\ndump\n");
  std::ostringstream output;
  std::ostringstream errors;
  ASSERT_EQ(DeviceRunner(device, folder.Path()).Run(commands, output, errors), 0) << errors.str();
  // Takes the output from the last line that opens with a brace, which is the dump; the + 1 skips
  // the newline. If nothing matches, npos + 1 wraps to 0 and the whole output is parsed.
  const std::string dump = output.str().substr(output.str().rfind("\n{") + 1);
  const std::optional<PlatformValue> state = ParseJson(dump);
  ASSERT_TRUE(state && state->AsDictionary()) << dump;
  const PlatformArray& delivered =
      *state->AsDictionary()->Find("deliveredNotifications")->AsArray();
  ASSERT_EQ(delivered.size(), 2u);
  for (const PlatformValue& notification : delivered) {
    const PlatformDictionary& userInfo =
        *notification.AsDictionary()->Find("userInfo")->AsDictionary();
    const PlatformArray& shown = *userInfo.Find("ids")->AsArray();
    ASSERT_EQ(shown.size(), std::size(ids));
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const std::string number = SerializeJson(shown[i]);
      // Compares exact values rather than text, so a number may be spelled differently, for
      // example without a trailing ".0", but may not lose a digit.
      EXPECT_EQ(core::ExactDecimal::OfJsonNumber(number), core::ExactDecimal::OfJsonNumber(ids[i]))
          << ids[i] << " shown as " << number << " in " << notification.Description();
    }
  }
}

// The delivered content holds the push one level down: a push as deep as a push may be is still
// read back rewritten.
TEST_F(SimulatedDeviceWithServiceTest, APushAsDeepAsAllowedIsStillRewritten) {
  // 31 nested arrays inside the push's own object make 32 levels, and the content around the push
  // adds one more.
  const std::string deep = std::string(31, '[') + std::string(31, ']');
  const NotificationContent rewritten = device.DeliverPush(
      Push((R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1}, "deep": )" + deep + "}")
               .c_str()));
  EXPECT_EQ(rewritten.Body, "rewritten: B");
}

// A tag with a region, "de-AT", is enough to get the German wording.
TEST_F(SimulatedDeviceWithServiceTest, TheServiceSpeaksTheDevicesLanguage) {
  device.SetPreferredLanguage("de-AT");
  const NotificationContent rewritten =
      device.DeliverPush(Push(R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1}})"));
  EXPECT_EQ(rewritten.Body, "umgeschrieben: B");
}

TEST_F(SimulatedDeviceWithServiceTest, TheServiceReadsTheSuiteOfTheDevicesFolder) {
  // Stored before the push, since the service looks the value up while rewriting. The push itself
  // has no "tone", only the suite's name, so "suite.caf" can come from nowhere but the suite.
  UserDefaults("test.suite").Set("tone", PlatformValue("suite.caf"));
  const NotificationContent rewritten = device.DeliverPush(Push(
      R"({"aps": {"alert": {"body": "B"}, "mutable-content": 1}, "toneFromSuite": "test.suite"})"));
  EXPECT_EQ(rewritten.Sound, NotificationSound::Named("suite.caf"));
}

}  // namespace
}  // namespace platform::ios
