#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The development server on the developer-machine port, with the further flags, and the built
// app run over scripts on devices in the same folder.
class EndRun {
 public:
  explicit EndRun(std::vector<std::string> serverFlags = {})
      : server_(VELKARO_DEVSERVER, Flags(folder_, std::move(serverFlags))) {}

  platform::ios::ChildProcessResult Run(const std::string& script, const std::string& device) {
    std::ofstream(folder_.Path() / "script.txt") << script;
    return platform::ios::RunChildProcess(
        VELKARO_APP, {"--script", folder_.File("script.txt"), "--device-dir", folder_.File(device)},
        "", platform::core::TimeSpan::FromSeconds(60), {"VELKARO_CA_BUNDLE=" + server_.CaFile()});
  }
  std::optional<int> StopServer() { return server_.Stop(); }

 private:
  static std::vector<std::string> Flags(const platform::ios::tests::TempFolder& folder,
                                        std::vector<std::string> further) {
    std::vector<std::string> flags = {"--credentials", VELKARO_DEMO_ACCOUNT, "--seed",
                                      "2026",          "--ca-file",          folder.File("ca.pem")};
    flags.insert(flags.end(), further.begin(), further.end());
    return flags;
  }

  platform::ios::tests::TempFolder folder_;
  testing::DevServerProgram server_;
};

// The end came while pool threads still fetched and stored; most runs ended by SIGSEGV.
TEST(EndDuringLoadsTest, TheAppEndsCleanlyWhileAnEntitysPagesLoad) {
  EndRun end;
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const platform::ios::ChildProcessResult ended =
        end.Run(kScript, "device-" + std::to_string(run));
    EXPECT_EQ(ended.ExitCode, 0) << ended.Output << ended.Errors;
  }
  EXPECT_EQ(end.StopServer(), 0);
}

// The lines of kScript before the first that starts with the command.
std::string ScriptUpTo(std::string_view command) {
  const std::string_view script = kScript;
  return std::string(script.substr(0, script.find(command)));
}

// The script ends as the workspace starts, while the server holds back its entities. The end
// cancelled the downloads only after waiting for them, so the start went on past the script:
// the data stored, the workspace started, a registration tried and a second synchronisation sent.
TEST(EndDuringLoadsTest, AWorkspaceStartCutOffByTheEndGoesNoFurther) {
  EndRun end({"--delay", "Operation02:15000"});
  const platform::ios::ChildProcessResult ended =
      end.Run(ScriptUpTo("wait-for page DashboardCarouselPage"), "device");
  ASSERT_EQ(ended.ExitCode, 0) << ended.Output << ended.Errors;
  EXPECT_NE(ended.Errors.find("Starting the workspace"), std::string::npos) << ended.Errors;
  for (const char* after : {"entities downloaded.", "Stored in", "The workspace has started.",
                            "Registering for notifications", "Downloading the changes since"}) {
    EXPECT_EQ(ended.Errors.find(after), std::string::npos) << after << "\n" << ended.Errors;
  }
  // The workspace was never entered: the next launch offers the choice again.
  const platform::ios::ChildProcessResult next =
      end.Run("launch\nwait-for page CellListPage\nwait-for rows EntryList 1\n", "device");
  EXPECT_EQ(next.ExitCode, 0) << next.Output << next.Errors;
  EXPECT_EQ(end.StopServer(), 0);
}

// The script ends on the start page while the server holds its list of workspaces. The list's
// failure, which the end caused, signed the user out, so the next launch asked for a sign-in.
TEST(EndDuringLoadsTest, AnEndOnTheStartPageKeepsTheUserSignedIn) {
  EndRun end({"--delay", "Operation01:2000"});
  const platform::ios::ChildProcessResult ended =
      end.Run(ScriptUpTo("wait-for rows EntryList 1"), "device");
  ASSERT_EQ(ended.ExitCode, 0) << ended.Output << ended.Errors;
  const platform::ios::ChildProcessResult next =
      end.Run("launch\nwait-for page CellListPage\nwait-for rows EntryList 1\n", "device");
  EXPECT_EQ(next.ExitCode, 0) << next.Output << next.Errors;
  EXPECT_EQ(end.StopServer(), 0);
}

// Nobody answers the dialog the script leaves open; what waited for it ends with the app, so the
// sanitizer build's leak check finds nothing left behind, and the user is neither signed out nor
// taken out of the workspace.
TEST(EndDuringLoadsTest, TheAppEndsOnAnOpenConfirmation) {
  EndRun end;
  const platform::ios::ChildProcessResult ended =
      end.Run(ScriptUpTo("tap-row ItemsList 0") + "menu\ntap-text Sign out\n", "device");
  EXPECT_EQ(ended.ExitCode, 0) << ended.Output << ended.Errors;
  const platform::ios::ChildProcessResult next =
      end.Run("launch\nwait-for page DashboardCarouselPage\n", "device");
  EXPECT_EQ(next.ExitCode, 0) << next.Output << next.Errors;
  EXPECT_EQ(end.StopServer(), 0);
}

}  // namespace
}  // namespace velkaro::e2e
