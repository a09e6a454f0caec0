#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/ios/support/TempFolder.h"
#include "tests/support/DevServerProgram.h"

namespace velkaro::e2e {

// The built development server, started on the developer-machine port with the demo account, a
// fixed seed and its CA and acknowledgement files in a folder of its own, and the built app run
// once over a walk on a simulated device of its own that trusts that CA. The server is stopped
// when the walk ends, and at the latest when this object goes.
class WalkRun {
 public:
  // Throws std::runtime_error when the server does not start (its reason is on standard error).
  // The server gets the further flags too.
  explicit WalkRun(const std::vector<std::string>& serverFlags = {});

  // Runs the walk in the app, with the further environment entries (TZ: the device's zone), and
  // stops the server; once only.
  void Run(const std::filesystem::path& walk, const std::vector<std::string>& environment = {});

  std::filesystem::path DeviceFolder() const { return folder_.Path() / "device"; }
  std::filesystem::path ScreenshotFolder() const { return folder_.Path() / "screens"; }
  std::filesystem::path AcknowledgementFile() const {
    return folder_.Path() / "acknowledgements.jsonl";
  }

  // The app's exit status; absent when it was killed or ran past the time limit.
  const std::optional<int>& ExitCode() const { return exitCode_; }
  // The transcript and what the commands printed.
  const std::string& Output() const { return output_; }
  // The app's log and the runner's failure report.
  const std::string& Errors() const { return errors_; }
  // Copies the walk's last screenshot, which shows where a stopped walk stood, into the working
  // folder, which outlives the walk's own; says where, or that there was none.
  std::string KeepLastScreenshot() const;
  // The server's exit status once stopped: 0 for a clean stop.
  const std::optional<int>& ServerExitCode() const { return serverExitCode_; }

 private:
  platform::ios::tests::TempFolder folder_;
  testing::DevServerProgram server_;
  bool ran_ = false;
  std::optional<int> exitCode_;
  std::string output_;
  std::string errors_;
  std::optional<int> serverExitCode_;
};

}  // namespace velkaro::e2e
