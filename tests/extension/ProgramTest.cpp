#include <gtest/gtest.h>

#include <sys/wait.h>
#include <boost/json/parse.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/ios/common/UserDefaults.h"
#include "tests/extension/ServiceFixture.h"

namespace velkaro::extension::tests {
namespace {

using platform::ios::NotificationContent;

struct ProgramRun {
  int exitCode = -1;
  std::string output;
  std::string log;
};

class ProgramTest : public ServiceFixture {
 protected:
  ProgramTest() : folder_(DeviceFolder().string()) {
    // The program is built with the real settings: its suite, and an environment that is
    // never acknowledged to, so it stays off the network.
    platform::ios::UserDefaults(VELKARO_PROGRAM_SUITE_NAME)
        .Set("ApiUrl", platform::ios::PlatformValue("7"));
  }

  ProgramRun Run(const std::string& push, const std::string& className) const {
    const std::string pushFile = folder_ + "/push.json";
    const std::string logFile = folder_ + "/log.txt";
    std::ofstream(pushFile) << push;
    const std::string command = "VELKARO_DEVICE_DIR='" + folder_ + "' LANG=C '" +
                                VELKARO_NOTIFICATION_SERVICE + "' --class " + className + " '" +
                                pushFile + "' 2>'" + logFile + "'";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      run.output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream log(logFile);
    run.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
    return run;
  }

 private:
  std::string folder_;
};

TEST_F(ProgramTest, RewritesThroughBothClassNames) {
  const std::string push =
      R"({"aps":{"alert":"a","mutable-content":1},"type":"compositeAlertV1",)"
      R"("healthAlerts":{"count":"3","expiresAfter":"2026-03-01T08:30:05.250Z"},)"
      R"("scheduledNotificationIds":"1","installationId":"inst-1"})";
  for (const char* className : {"NotificationService", "Dummy"}) {
    const ProgramRun run = Run(push, className);
    ASSERT_EQ(run.exitCode, 0) << className << "\n" << run.log;
    const std::optional<NotificationContent> delivered =
        NotificationContent::FromDeliveredJson(boost::json::parse(run.output));
    ASSERT_TRUE(delivered) << run.output;
    EXPECT_EQ(delivered->Body, "Health alerts: 3") << className;
    EXPECT_EQ(delivered->CategoryIdentifier, "health-category") << className;
    EXPECT_EQ(delivered->Badge, 3) << className;
    EXPECT_NE(
        run.log.find("Error acknoledging notifications. Error: Could not find a suitable url"),
        std::string::npos)
        << run.log;
  }
}

TEST_F(ProgramTest, DeliversOtherPushesAsTheyCame) {
  const std::string push = R"({"aps":{"alert":"plain","badge":4,"mutable-content":1}})";
  const ProgramRun run = Run(push, "NotificationService");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(NotificationContent::FromDeliveredJson(boost::json::parse(run.output)),
            PushContent(push));
  EXPECT_EQ(run.log, "");
}

}  // namespace
}  // namespace velkaro::extension::tests
