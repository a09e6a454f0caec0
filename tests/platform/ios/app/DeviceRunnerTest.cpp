/*
 * Drives a simulated device with scripts of one command a line, and checks the calls the app
 * received, the transcript, the error text and the exit code. The fixture keeps one device while
 * each Run makes a new runner, so an app launched by one script is still running in the next.
 * Telemetry is one instance for the process, which the tests start and feed directly. The
 * command-line entry point ends its process, so its test runs in a child.
 */
#include "platform/ios/app/DeviceRunner.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestAppDelegate.h"
#include "platform/core/DateTime.h"
#include "platform/ios/app/DeviceInfo.h"
#include "platform/ios/common/UserDefaults.h"
#include "platform/telemetry/Telemetry.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace platform::ios {
namespace {

class DeviceRunnerTest : public ::testing::Test {
 protected:
  DeviceRunnerTest()
      : device([] { return std::make_shared<tests::TestAppDelegate>(); }, Settings()) {
    std::ofstream(folder.Path() / "push.json")
        << R"({"aps": {"alert": "hot", "category": "heat-category", "badge": 4}})";
  }

  DeviceSettings Settings() const {
    DeviceSettings settings;
    settings.Folder = folder.Path();
    settings.SuiteName = "test.suite";
    return settings;
  }

  // Gives 0 when every line ran and 1 when a line failed. The output and error streams gather text
  // over all calls, so a test that checks several scripts empties errors before each.
  int Run(const std::string& script) {
    std::istringstream commands(script);
    return DeviceRunner(device, folder.Path()).Run(commands, output, errors);
  }

  // Must stay above device: members are built in this order, and Settings() reads the folder while
  // device is being built. It is also destroyed after the device.
  tests::TempFolder folder;
  SimulatedDevice device;
  std::ostringstream output;
  std::ostringstream errors;
};

TEST_F(DeviceRunnerTest, RunsAScriptAndDumpsTheDeviceState) {
  // The suite has the name given in Settings(), which is how this value gets into the "suite" part
  // of the dump.
  UserDefaults("test.suite").Set("ApiUrl", PlatformValue("5"));
  telemetry::Telemetry::Instance().Start("secret", telemetry::TelemetryKinds::Analytics);
  telemetry::Telemetry::Instance().TrackEvent("AppStarted");
  const int exitCode =
      Run("# a short session\n"
          "version 9.3\n"
          "clock 2026-03-01T08:30:00Z\n"
          "timezone CET-1CEST,M3.5.0,M10.5.0/3\n"
          "launch {\"target\": \"heat\"}\n"
          "background\n"
          "push push.json\n"
          "action open\n"
          "fetch\n"
          "token 00ff10\n"
          "connectivity off\n"
          "connectivity on\n"
          "\n"
          "wait\n"
          "dump\n");
  ASSERT_EQ(exitCode, 0) << errors.str();
  auto& app = dynamic_cast<tests::TestAppDelegate&>(*device.Delegate());
  // The app is in the background when the push comes, so the answer to it brings the app to the
  // front before the fetch. "token 3" gives the length of 00ff10 in bytes.
  EXPECT_EQ(app.Calls,
            (std::vector<std::string>{"launch by {\n    target = heat;\n}", "active", "background",
                                      "remote 1", "foreground", "active", "fetch", "token 3"}));
  EXPECT_EQ(app.Center->Calls, (std::vector<std::string>{"response open hot"}));

  // The transcript, then the state on the line after dump's.
  const std::string transcript = output.str();
  const std::size_t dumped = transcript.find("line 15: dump\n");
  ASSERT_NE(dumped, std::string::npos) << transcript;
  EXPECT_NE(transcript.find("line 2: version 9.3\n"), std::string::npos) << transcript;
  // Everything after dump's line is parsed as one JSON value, so dump has to be the script's last
  // command; more output behind it would make the parse throw.
  const boost::json::object state =
      boost::json::parse(transcript.substr(dumped + std::string_view("line 15: dump\n").size()))
          .as_object();
  EXPECT_EQ(state.at("state"), "active");
  EXPECT_EQ(state.at("systemVersion"), "9.3");
  EXPECT_EQ(state.at("badge"), 0);
  // The 4 is the push's badge. The 0 written after it is why the badge itself reads 0 above.
  EXPECT_EQ(state.at("badgeWrites"), boost::json::parse("[0, 4, 0]"));
  EXPECT_EQ(state.at("deliveredNotifications").as_array().size(), 0u);
  EXPECT_EQ(state.at("categories").at(0).at("identifier"), "heat-category");
  EXPECT_EQ(state.at("suite"), boost::json::parse(R"({"ApiUrl": "5"})"));
  EXPECT_EQ(state.at("fetches").at(0).at("result"), "newData");
  EXPECT_EQ(state.at("connected"), true);
  EXPECT_EQ(state.at("appLog"), boost::json::parse(R"(["Info TestAppDelegate: back in front"])"));
  // Sixteen characters reach as far as the minutes, so the check does not depend on the seconds.
  EXPECT_EQ(std::string_view(state.at("clock").as_string()).substr(0, 16), "2026-03-01T08:30");
  const boost::json::array& records = state.at("telemetry").as_array();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().at("name"), "AppStarted");
  // 08:30 UTC on 1 March lies before the zone's summer time, which starts on the last Sunday of
  // March, so the offset is one hour and the local time 09:30.
  EXPECT_EQ(core::DateTime::Now().Hour(), 9) << "the device's zone is in force";
}

TEST_F(DeviceRunnerTest, StopsAtTheFirstBadLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"launch\njump\nlaunch\n", "line 2: Unknown command 'jump'."},
      {"launch\n\nconnectivity maybe\n", "line 3: connectivity on|off."},
      {"token abc\n", "line 1: token takes hex bytes."},
      {"push missing.json\n", "Cannot read"},
      {"launch [1]\n", "line 1: The user info is not a JSON object."},
      {"version ten\n", "line 1: version takes MAJOR.MINOR."},
      {"clock tomorrow\n", "line 1: clock takes YYYY-MM-DDTHH:MM:SSZ."},
      {"action open\n", "line 1: No delivered notification to answer."},
      {"activate now\n", "line 1: activate takes no argument."},
      {"scan-leave\nscan\n", "line 2: scan needs an argument."},
  };
  for (const Case& c : cases) {
    errors.str("");
    EXPECT_EQ(Run(c.script), 1) << c.script;
    EXPECT_NE(errors.str().find(c.error), std::string::npos) << errors.str();
  }
}

TEST_F(DeviceRunnerTest, SaysWhenAPushOrUserInfoIsNestedTooDeep) {
  // The object and the 32 arrays within it make 33 levels, one more than the limit.
  const std::string deep = "{\"a\": " + std::string(32, '[') + std::string(32, ']') + "}";
  std::ofstream(folder.Path() / "deep.json") << deep;
  const std::string limit =
      " is nested too deep: at most 32 levels of objects and arrays are read.";
  for (const auto& [script, error] :
       {std::pair{std::string("push deep.json\n"), "line 1: The push" + limit},
        std::pair{"launch " + deep + "\n", "line 1: The user info" + limit}}) {
    errors.str("");
    EXPECT_EQ(Run(script), 1) << script;
    EXPECT_NE(errors.str().find(error), std::string::npos) << errors.str();
  }
}

TEST_F(DeviceRunnerTest, WaitsForAnEventSentFromAnotherThread) {
  telemetry::Telemetry::Instance().Start("secret", telemetry::TelemetryKinds::Analytics);
  ASSERT_EQ(Run("launch\n"), 0) << errors.str();
  // The pause lets the script start waiting before the event is sent, so the wait has to notice an
  // event that arrives while it runs.
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    telemetry::Telemetry::Instance().TrackEvent("Late");
  });
  const int exitCode = Run("wait-for event Late\n");
  sender.join();
  EXPECT_EQ(exitCode, 0) << errors.str();
}

// A launch of the running app starts nothing, so the start-up it waits for never comes.
TEST_F(DeviceRunnerTest, WaitsForAnEventRecordedSinceTheLastLaunch) {
  telemetry::Telemetry::Instance().Start("secret", telemetry::TelemetryKinds::Analytics);
  ASSERT_EQ(Run("launch\n"), 0) << errors.str();
  telemetry::Telemetry::Instance().TrackEvent("AppStartupCompleted");
  // Passes at once: the event was recorded after the launch above. The same wait fails further
  // down, because the second launch command leaves that event behind it.
  ASSERT_EQ(Run("wait-for event AppStartupCompleted\n"), 0) << errors.str();
  std::istringstream commands("launch\nwait-for event AppStartupCompleted\n");
  // Made here rather than through Run, which keeps the default wait limit; the short one lets the
  // expected failure come after 50 ms.
  DeviceRunner runner(device, folder.Path());
  runner.SetWaitLimit(core::TimeSpan::FromMilliseconds(50));
  EXPECT_EQ(runner.Run(commands, output, errors), 1);
  EXPECT_NE(errors.str().find("line 2: No event 'AppStartupCompleted' was recorded within 0.05 s"),
            std::string::npos)
      << errors.str();
}

// Runs a script file and a command line without one, and reports what came of them.
void RunTheScriptFileAndABadCommandLine() {
  tests::TempFolder folder;
  const std::string script = (folder.Path() / "session.txt").string();
  const std::string device = (folder.Path() / "device").string();
  std::ofstream(script) << "launch\nbackground\n";
  auto app = std::make_shared<tests::TestAppDelegate>();
  std::vector<std::string> arguments = {"velkaro", "--script", script, "--device-dir", device};
  // These pointers lead into the strings of arguments, so that vector must not be changed or
  // destroyed while argv is in use.
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  const int ran =
      RunSimulatedDevice(static_cast<int>(argv.size()), argv.data(), [app] { return app; });
  // The option without its file: the command line is refused with exit code 64. Both runs share
  // one app, so a launch by this one would show up in the calls printed below.
  std::vector<char*> bad = {arguments[0].data(), arguments[1].data()};
  const int refused = RunSimulatedDevice(2, bad.data(), [app] { return app; });
  std::string calls;
  for (const std::string& call : app->Calls) calls += " " + call;
  // The death test matches its pattern against what the child writes to stderr, so the results
  // have to go there.
  std::fprintf(stderr, "ran %d refused %d calls%s\n", ran, refused, calls.c_str());
  std::exit(0);
}

// The end of the script begins the process's end, which is for good, so the run goes on in a child
// process of its own.
TEST(RunSimulatedDeviceTest, RunsTheScriptFileGivenOnTheCommandLine) {
  // In this style the child starts the test program afresh instead of going on from a fork, which
  // would carry over only the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunTheScriptFileAndABadCommandLine(), ::testing::ExitedWithCode(0),
              "ran 0 refused 64 calls launch active background\n");
}

}  // namespace
}  // namespace platform::ios
