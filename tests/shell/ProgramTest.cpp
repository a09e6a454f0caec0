/*
 * Runs the built program as a child process on a temporary device folder and judges it from
 * outside, by its exit code, its two output streams and the files it leaves. Each test writes a
 * script of commands, which the program works through line by line. A wait or a launch that fails
 * ends the run with an error, so for several tests the exit code is the whole result. What a
 * script has to find on the device, such as stored settings, is put there before the child starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ios/common/ChildProcess.h"
#include "platform/ios/common/DeviceFolders.h"
#include "platform/ios/common/PlatformValue.h"
#include "platform/ios/common/UserDefaults.h"
#include "platform/render/ImageSurface.h"
#include "server/database/LocalDatabase.h"
#include "shell/AppColors.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/platform/render/PixelProbe.h"
#include "velkaro/BuildSettings.h"

namespace velkaro {
namespace {

// The built program, on a device folder of its own, with the notification service found beside it.
platform::ios::ChildProcessResult RunVelkaro(const platform::ios::tests::TempFolder& folder,
                                             const std::string& script) {
  // The stream is a temporary that closes at the end of this statement, so the script is complete
  // on disk before the child reads it.
  std::ofstream(folder.Path() / "script.txt") << script;
  return platform::ios::RunChildProcess(VELKARO_PROGRAM,
                                        {"--device-dir", (folder.Path() / "device").string(),
                                         "--script", (folder.Path() / "script.txt").string()},
                                        "", platform::core::TimeSpan::FromSeconds(60));
}

// The notification settings as the app leaves them in the device's shared suite.
void StoreSound(const std::filesystem::path& device, const char* sound) {
  // The shared suite lies below the device root, so this process points its root at the child's
  // device for the write and then puts it back. With chime.caf the stored text is
  // {"sound":"chime.caf"}.
  platform::ios::DeviceFolders::SetRoot(device);
  platform::ios::UserDefaults(std::string(build::AppGroupSuiteName))
      .Set("NotificationSettingsDto",
           platform::ios::PlatformValue(std::string(R"({"sound":")") + sound + R"("})"));
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
}

TEST(ProgramTest, ShowsTheLoginPageAndRewritesPushesWithTheServiceBesideIt) {
  platform::ios::tests::TempFolder folder;
  StoreSound(folder.Path() / "device", "chime.caf");
  // The push names another sound than the stored settings do, so the delivered notification shows
  // which of the two was used. Its count of 2 has to turn up in the rewritten body.
  std::ofstream(folder.Path() / "push.json")
      << R"({"aps":{"alert":{"body":"new alerts"},"sound":"push.caf","mutable-content":1},)"
         R"("type":"compositeAlertV1",)"
         R"("heatAlerts":{"count":2,"expiresAfter":"2030-01-01T00:00:00.000Z"}})";
  // The start-up event is reported some time after the page is shown. Waiting for it before the
  // dump makes sure that the dump's telemetry contains it.
  const platform::ios::ChildProcessResult run = RunVelkaro(folder,
                                                           "launch\n"
                                                           "wait-for page LoginPage\n"
                                                           "screenshot login.png\n"
                                                           "background\n"
                                                           "push push.json\n"
                                                           "wait-for event AppStartupCompleted\n"
                                                           "dump\n");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  // The keyed cache keeps the sign-in state in this device, not in one shared by every run.
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "device" / "Library" / "Caches"));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "device" / "Keychain"));

  const auto shot = platform::render::ImageSurface::ReadPng((folder.Path() / "login.png").string());
  // Looks down the first 80 rows, 4 pixels from the left edge, and stops at the first pixel close
  // to the app's colour, so the test does not depend on the bar's exact height.
  bool bar = false;
  for (int y = 0; y < 80 && !bar; ++y)
    bar = platform::render::testing::Near(shot.PixelAt(4, y), AppColors::PrimaryColor(), 2);
  EXPECT_TRUE(bar) << "no bar in the app's colour";

  // The transcript line of each command, then what dump prints on the last line.
  EXPECT_NE(run.Output.find("line 7: dump\n"), std::string::npos) << run.Output;
  const std::string_view output = std::string_view(run.Output).substr(0, run.Output.size() - 1);
  const boost::json::object state =
      boost::json::parse(output.substr(output.rfind('\n') + 1)).as_object();
  // Three alert groups give 2 * 2 * 2 - 1 = 7 combinations that are not empty, with one category
  // for each.
  EXPECT_EQ(state.at("categories").as_array().size(), 7u);
  const boost::json::array& delivered = state.at("deliveredNotifications").as_array();
  ASSERT_EQ(delivered.size(), 1u) << run.Output;
  EXPECT_EQ(delivered[0].at("categoryIdentifier"), "heat-category");
  EXPECT_NE(std::string_view(delivered[0].at("body").as_string()).find('2'),
            std::string_view::npos);
  // The sound from the device's stored settings has taken the place of the push's own.
  EXPECT_NE(std::string_view(delivered[0].at("sound").as_string()).find("chime.caf"),
            std::string_view::npos)
      << delivered[0].at("sound");

  // The start-up reports the first screen through the app's telemetry, with the benchmark.
  const boost::json::object* startup = nullptr;
  for (const boost::json::value& record : state.at("telemetry").as_array()) {
    const boost::json::object& line = record.as_object();
    // A record may have no name, and at() throws for a key that is missing, so contains() is asked
    // first.
    if (line.contains("name") && line.at("name") == "AppStartupCompleted") startup = &line;
  }
  ASSERT_NE(startup, nullptr) << state.at("telemetry");
  // The properties are an array of name and value pairs, not an object, so the names are gathered
  // before one is searched for.
  std::vector<std::string> keys;
  for (const boost::json::value& pair : startup->at("properties").as_array()) {
    keys.emplace_back(pair.as_array().at(0).as_string());
  }
  EXPECT_EQ(startup->at("properties").as_array().at(0).as_array().at(1), "LoginPage");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "StartupAverageMs"), keys.end())
      << startup->at("properties");
}

// The app's texts follow the device's language; one the texts lack gets the English ones.
TEST(ProgramTest, ShowsTheSignInPageInTheDevicesLanguage) {
  struct Case {
    const char* Language;
    const char* Shown;
    const char* NotShown;
  };
  // The tags cover a hyphen, an underscore with an encoding, a bare language, and a language that
  // the texts lack.
  const Case cases[] = {{"de-DE", "Anmelden", "Sign in"},
                        {"de_DE.UTF-8", "Anmelden", "Sign in"},
                        {"en", "Sign in", "Anmelden"},
                        {"fr", "Sign in", "Anmelden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    platform::ios::tests::TempFolder folder;
    // The script does the checking itself: it waits for the text that should appear and for the
    // other language's text to be gone, and a wait that fails shows in the exit code.
    const platform::ios::ChildProcessResult run =
        RunVelkaro(folder, std::string("language ") + c.Language +
                               "\nlaunch\nwait-for page LoginPage\nwait-for text " + c.Shown +
                               "\nwait-for gone " + c.NotShown + "\n");
    EXPECT_EQ(run.ExitCode, 0) << run.Output << run.Errors;
  }
}

TEST(ProgramTest, EndsCleanlyWhileTheStartUpsWorkIsStillRunning) {
  // The script ends as soon as the first screen is there, with the restores still in flight.
  for (int run = 0; run < 3; ++run) {
    // Whether work is still running at the end depends on timing, so the run is repeated, each
    // time on a fresh device.
    platform::ios::tests::TempFolder folder;
    const platform::ios::ChildProcessResult ended =
        RunVelkaro(folder, "launch\nwait-for page LoginPage\n");
    EXPECT_EQ(ended.ExitCode, 0) << ended.Errors;
  }
}

TEST(ProgramTest, ALaunchThatFailsFailsItsLine) {
  platform::ios::tests::TempFolder folder;
  // A file where the local database's folder goes.
  platform::ios::DeviceFolders::SetRoot(folder.Path() / "device");
  // Asked with the root set to the child's device, so this is the very path that the child will
  // use.
  const std::filesystem::path databaseFolder = LocalDatabase::DatabasePath().parent_path();
  platform::ios::DeviceFolders::SetRoot(std::nullopt);
  // Creates the folders above and leaves the last name free, so that the file below can take it
  // and the database's folder cannot be made.
  std::filesystem::create_directories(databaseFolder.parent_path());
  std::ofstream(databaseFolder) << "in the way";
  const platform::ios::ChildProcessResult run = RunVelkaro(folder, "dump\nlaunch\ndump\n");
  EXPECT_EQ(run.ExitCode, 1) << run.Errors;
  // The first dump works without a launch and says that nothing is running.
  EXPECT_TRUE(run.Output.starts_with("line 1: dump\n{\"running\":false")) << run.Output;
  EXPECT_NE(run.Errors.find("line 2: "), std::string::npos) << run.Errors;
  // The runner stops there: the second dump never runs.
  EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 2) << run.Output;
}

}  // namespace
}  // namespace velkaro
