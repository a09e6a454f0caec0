#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/ios/common/ChildProcess.h"
#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerProgram.h"

namespace velkaro::e2e {
namespace {

// Signs in, opens the first entity and ends at once, its chart and period loads still running.
constexpr const char* kScript =
    "launch\n"
    "wait-for name UserNameEntry\n"
    "repeat 10 tap LogoImage\n"
    "answer Yes\n"
    "answer Developer machine\n"
    "tap UserNameEntry\n"
    "type demo\n"
    "tap PasswordEntry\n"
    "type velkaro-demo-2026\n"
    "tap SignInButton\n"
    "wait-for page CellListPage\n"
    "wait-for rows EntryList 1\n"
    "tap-row EntryList 0\n"
    "wait-for page DashboardCarouselPage\n"
    "wait-for rows ItemsList 1\n"
    "tap-row ItemsList 0\n"
    "wait-for page TenTabPage\n";

// The end came while pool threads still fetched and stored; most runs ended by SIGSEGV.
TEST(EndDuringLoadsTest, TheAppEndsCleanlyWhileAnEntitysPagesLoad) {
  platform::ios::tests::TempFolder folder;
  std::ofstream(folder.Path() / "script.txt") << kScript;
  testing::DevServerProgram server(
      VELKARO_DEVSERVER, {"--credentials", VELKARO_DEMO_ACCOUNT, "--seed", "2026", "--ca-file",
                          folder.File("ca.pem")});
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const std::filesystem::path device = folder.Path() / ("device-" + std::to_string(run));
    const platform::ios::ChildProcessResult ended = platform::ios::RunChildProcess(
        VELKARO_APP, {"--script", folder.File("script.txt"), "--device-dir", device.string()}, "",
        platform::core::TimeSpan::FromSeconds(60), {"VELKARO_CA_BUNDLE=" + server.CaFile()});
    EXPECT_EQ(ended.ExitCode, 0) << ended.Output << ended.Errors;
  }
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
}  // namespace velkaro::e2e
