/*
 * Checks that settings written by the app's store take effect in the notification service, which
 * runs as a process of its own. Each case stores an environment and a sound, runs the program on
 * one push, then reads the delivered notification from its output and the chosen address from its
 * log. The two processes meet only in a temporary device folder: the test sets it as its own root
 * and names it to the child in VELKARO_DEVICE_DIR.
 */
#include <gtest/gtest.h>

#include <boost/describe/class.hpp>
#include <boost/json/parse.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/ios/common/ChildProcess.h"
#include "platform/ios/common/DeviceFolders.h"
#include "settings/ApiEnvironmentList.h"
#include "settings/SharedDefaultsKeys.h"
#include "settings/SharedDefaultsStore.h"

namespace velkaro::test {

struct NotificationSettings {
  std::optional<std::string> Sound;
  bool Enabled = true;
};
BOOST_DESCRIBE_STRUCT(NotificationSettings, (), (Sound, Enabled))

namespace {

struct ProgramRun {
  // Stays -1 when the program ends without an exit code, so such a run cannot pass for a success.
  int ExitCode = -1;
  std::string Output;
  std::string Log;
};

// The notification service program, run as the system runs it for one push, on a device folder
// of this test's own whose app-group suite the app's store has written.
class SharedStoreReadByExtensionTest : public ::testing::Test {
 protected:
  SharedStoreReadByExtensionTest() {
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable
    // string and holds the folder's path afterwards.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velkaro-device-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    device_ = pattern;
    platform::ios::DeviceFolders::SetRoot(device_);
  }
  ~SharedStoreReadByExtensionTest() override {
    platform::ios::DeviceFolders::SetRoot(std::nullopt);
    // With an error code remove_all reports a failure without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(device_, ignored);
  }

  ProgramRun Run(const std::string& push) const {
    const std::string pushFile = (device_ / "push.json").string();
    // The temporary stream closes at the end of this statement, so the push is completely written
    // before the program starts.
    std::ofstream(pushFile) << push;
    const platform::ios::ChildProcessResult result = platform::ios::RunChildProcess(
        VELKARO_NOTIFICATION_SERVICE, {pushFile}, "", platform::core::TimeSpan::FromSeconds(60),
        {"VELKARO_DEVICE_DIR=" + device_.string(), "LANG=C"});
    return ProgramRun{result.ExitCode.value_or(-1), result.Output, result.Errors};
  }

  std::filesystem::path device_;
};

TEST_F(SharedStoreReadByExtensionTest, ServiceTakesTheStoredEnvironmentAndSound) {
  struct Case {
    NotificationSettings settings;
    std::string expectedSound;
  };
  const Case cases[] = {{{"bell.caf", true}, "bell.caf"},
                        // Without a sound of its own the push keeps the one it came with.
                        {{std::nullopt, false}, "chime.caf"}};
  const std::string push =
      R"({"aps":{"alert":"a","sound":"chime.caf","mutable-content":1},"type":"compositeAlertV1",)"
      R"("heatAlerts":{"count":"2","expiresAfter":"2026-03-01T08:30:05.250Z"},)"
      R"("scheduledNotificationIds":"11,12","installationId":"inst-7"})";
  // The developer-machine entry is on loopback, so the acknowledgement never leaves this machine.
  constexpr int32_t kDeveloperMachine = 5;
  const std::string testUrl =
      ApiEnvironmentList::BaseUrl(ApiEnvironmentList::Hosts()[kDeveloperMachine]);

  for (const Case& item : cases) {
    // Both cases use the same device folder, so the second overwrites the settings of the first.
    SharedDefaultsStore store;
    store.Set<int32_t>(SharedDefaultsKeys::ApiUrl, kDeveloperMachine);
    store.Set(SharedDefaultsKeys::NotificationSettingsDto, item.settings);

    const ProgramRun run = Run(push);
    // Stops here on failure, since the output of a failed run need not be JSON and the log tells
    // more.
    ASSERT_EQ(run.ExitCode, 0) << run.Log;
    const boost::json::value delivered = boost::json::parse(run.Output);
    EXPECT_EQ(delivered.at("sound"), boost::json::value(item.expectedSound)) << run.Output;
    EXPECT_EQ(delivered.at("badge"), boost::json::value(2)) << run.Output;
    EXPECT_NE(run.Log.find("Velkaro url: " + testUrl), std::string::npos) << run.Log;
  }
}

}  // namespace
}  // namespace velkaro::test
