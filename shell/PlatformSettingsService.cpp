/*
 * Answers each query with false or an unset optional and leaves both actions empty, so callers
 * need no platform check of their own.
 */
#include "shell/PlatformSettingsService.h"

namespace velkaro {

bool PlatformSettingsService::HasOptions() const { return false; }

// Unset rather than false, so a caller can tell "no such setting" from "switched off".
std::optional<bool> PlatformSettingsService::NotificationsEnabled() const { return std::nullopt; }

std::optional<bool> PlatformSettingsService::GetOption(std::string_view) const {
  return std::nullopt;
}

bool PlatformSettingsService::IsAvailable() const { return false; }

std::optional<bool> PlatformSettingsService::IsActive() const { return std::nullopt; }

void PlatformSettingsService::RunDefault() {}

void PlatformSettingsService::RunFor(std::string) {}

}  // namespace velkaro
