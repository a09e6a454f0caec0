/*
 * Loads the embedded JSON settings and picks the analytics secret out of them; a missing section
 * and a missing key both give an empty string, not an error.
 */
#include "shell/AppConfiguration.h"

#include <optional>

namespace velkaro {

std::shared_ptr<platform::json::Configuration> AppConfiguration::Load() {
  return std::make_shared<platform::json::Configuration>(
      platform::json::Configuration::FromEmbeddedFile(FileName, true));
}

std::string AppConfiguration::AnalyticsSecret(const platform::json::Configuration& configuration) {
  const std::optional<platform::json::ConfigurationSection> section =
      configuration.Section(AnalyticsSection);
  if (!section) return {};
  return section->Value(AnalyticsSecretKey).value_or(std::string());
}

}  // namespace velkaro
