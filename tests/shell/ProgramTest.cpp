#include <gtest/gtest.h>

#include <fstream>

#include "platform/ios/common/ChildProcess.h"
#include "tests/platform/ios/support/TempFolder.h"

namespace velkaro {
namespace {

// The built program, on a device folder of its own, with the notification service found beside it.
platform::ios::ChildProcessResult RunVelkaro(const platform::ios::tests::TempFolder& folder,
                                             const std::string& script) {
  std::ofstream(folder.Path() / "script.txt") << script;
  return platform::ios::RunChildProcess(VELKARO_PROGRAM,
                                        {"--device-dir", (folder.Path() / "device").string(),
                                         "--script", (folder.Path() / "script.txt").string()},
                                        "", platform::core::TimeSpan::FromSeconds(60));
}

TEST(ProgramTest, ALaunchWhoseServicesAreNotAllRegisteredFailsItsLine) {
  platform::ios::tests::TempFolder folder;
  const platform::ios::ChildProcessResult run = RunVelkaro(folder, "dump\nlaunch\n");
  ASSERT_EQ(run.ExitCode, 1) << run.Errors;
  EXPECT_TRUE(run.Output.starts_with(R"({"running":false)")) << run.Output;
  EXPECT_NE(run.Errors.find("line 2: No service is registered for velkaro::IShellStateService."),
            std::string::npos)
      << run.Errors;
}

}  // namespace
}  // namespace velkaro
