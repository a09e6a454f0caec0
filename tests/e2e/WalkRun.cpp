#include "tests/e2e/WalkRun.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/ios/common/ChildProcess.h"

namespace velkaro::e2e {
namespace {

// The walk's waits are limits of their own; this is only what ends an app that hangs.
const platform::core::TimeSpan kWalkLimit = platform::core::TimeSpan::FromSeconds(90);

}  // namespace

// No --port: the server takes the port of the developer-machine host setting, the one the app's
// "Developer machine" environment connects to.
namespace {

std::vector<std::string> Joined(std::vector<std::string> flags,
                                const std::vector<std::string>& more) {
  flags.insert(flags.end(), more.begin(), more.end());
  return flags;
}

}  // namespace

WalkRun::WalkRun(const std::vector<std::string>& serverFlags)
    : server_(VELKARO_DEVSERVER,
              Joined({"--credentials", VELKARO_DEMO_ACCOUNT, "--seed", "2026", "--ca-file",
                      folder_.File("ca.pem"), "--acknowledgements", AcknowledgementFile().string()},
                     serverFlags)) {}

void WalkRun::Run(const std::filesystem::path& walk, const std::vector<std::string>& environment) {
  if (ran_) throw std::logic_error("A walk runs once.");
  ran_ = true;
  const auto result = platform::ios::RunChildProcess(
      VELKARO_APP,
      {"--script", walk.string(), "--device-dir", DeviceFolder().string(), "--screenshots",
       ScreenshotFolder().string()},
      "", kWalkLimit, Joined({"VELKARO_CA_BUNDLE=" + server_.CaFile()}, environment));
  exitCode_ = result.ExitCode;
  output_ = result.Output;
  errors_ = result.Errors;
  serverExitCode_ = server_.Stop();
}

std::string WalkRun::KeepLastScreenshot() const {
  std::vector<std::filesystem::path> shots;
  if (std::filesystem::is_directory(ScreenshotFolder())) {
    for (const auto& entry : std::filesystem::directory_iterator(ScreenshotFolder())) {
      shots.push_back(entry.path());
    }
  }
  // Named after their number first, so the last in name order is the last taken.
  const auto last = std::max_element(shots.begin(), shots.end());
  if (last == shots.end()) return "No screenshot was taken.";
  const std::filesystem::path kept = std::filesystem::current_path() / "walk-last-screen.png";
  std::filesystem::copy_file(*last, kept, std::filesystem::copy_options::overwrite_existing);
  return "The last screenshot: " + kept.string();
}

}  // namespace velkaro::e2e
