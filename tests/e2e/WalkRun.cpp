#include "tests/e2e/WalkRun.h"

#include <stdexcept>

#include "platform/ios/common/ChildProcess.h"

namespace velkaro::e2e {
namespace {

// The walk's waits are limits of their own; this is only what ends an app that hangs.
const platform::core::TimeSpan kWalkLimit = platform::core::TimeSpan::FromSeconds(90);

}  // namespace

// No --port: the server takes the port of the developer-machine host setting, the one the app's
// "Developer machine" environment connects to.
WalkRun::WalkRun()
    : server_(VELKARO_DEVSERVER,
              {"--credentials", VELKARO_DEMO_ACCOUNT, "--seed", "2026", "--ca-file",
               folder_.File("ca.pem"), "--acknowledgements", AcknowledgementFile().string()}) {}

void WalkRun::Run(const std::filesystem::path& walk) {
  if (ran_) throw std::logic_error("A walk runs once.");
  ran_ = true;
  const auto result = platform::ios::RunChildProcess(
      VELKARO_APP,
      {"--script", walk.string(), "--device-dir", DeviceFolder().string(), "--screenshots",
       ScreenshotFolder().string()},
      "", kWalkLimit, {"VELKARO_CA_BUNDLE=" + server_.CaFile()});
  exitCode_ = result.ExitCode;
  output_ = result.Output;
  errors_ = result.Errors;
  serverExitCode_ = server_.Stop();
}

}  // namespace velkaro::e2e
