#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/json/Configuration.h"
#include "platform/telemetry/TelemetryRecord.h"
#include "util/TelemetryService.h"

namespace velkaro {

class BackgroundBenchmarkService;
class IShellStateService;

// Starts the analytics and crash reports with the configured secret and sends the app's events,
// each with the device's start-up benchmark and the signed-in user.
class TelemetryReporter final : public TelemetryService {
 public:
  static constexpr std::string_view AnalyticsSettingsSection = "Analytics";
  static constexpr std::string_view AnalyticsSecretKey = "Secret";
  static constexpr std::string_view StartupValueKey = "StartupAverageMs";
  static constexpr std::string_view UserNameKey = "UserName";
  static constexpr std::string_view UserKeyKey = "UserKey";

  // Without the section or its secret, nothing is started here and one line is logged.
  TelemetryReporter(std::shared_ptr<IShellStateService> shellState,
                    std::shared_ptr<BackgroundBenchmarkService> startupState,
                    const platform::json::Configuration& configuration);

  // Returns at once; the event goes out once the benchmark's load has ended. A key given twice
  // keeps its first place and its last value, and the context keys replace a caller's pair of
  // that key. Failures are logged, never raised.
  void TrackEvent(std::string name, platform::telemetry::TelemetryProperties properties) override;

 private:
  static platform::async::Task<> SendAsync(std::shared_ptr<BackgroundBenchmarkService> startupState,
                                           std::shared_ptr<IShellStateService> shellState,
                                           std::string name,
                                           platform::telemetry::TelemetryProperties properties);

  std::shared_ptr<BackgroundBenchmarkService> startupState_;
  std::shared_ptr<IShellStateService> shellState_;
};

}  // namespace velkaro
