#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/json/Configuration.h"
#include "viewmodels/TelemetryReporter.h"

namespace velkaro {

// The app's configuration: the JSON file embedded in the program.
class AppConfiguration {
 public:
  static constexpr std::string_view FileName = "AppSettings.json";
  // The section the telemetry service reads, and the analytics secret in it.
  static constexpr std::string_view AnalyticsSection = TelemetryReporter::AnalyticsSettingsSection;
  static constexpr std::string_view AnalyticsSecretKey = TelemetryReporter::AnalyticsSecretKey;

  // The embedded file; a program without it gets an empty configuration.
  static std::shared_ptr<platform::json::Configuration> Load();
  // The secret the crash-reporting and analytics service starts with; empty when the
  // configuration has none. Never log it.
  static std::string AnalyticsSecret(const platform::json::Configuration& configuration);
};

}  // namespace velkaro
