#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/INotificationOptions.h"
#include "viewmodels/IFormActionService.h"

namespace velkaro {

// The platform's own notification settings and their actions. This platform keeps no such
// options and offers no such actions: every option is unset and nothing is available.
class PlatformSettingsService final : public INotificationOptions, public IFormActionService {
 public:
  bool HasOptions() const override;
  std::optional<bool> NotificationsEnabled() const override;
  std::optional<bool> GetOption(std::string_view key) const override;

  bool IsAvailable() const override;
  std::optional<bool> IsActive() const override;
  void RunDefault() override;
  void RunFor(std::string key) override;
};

}  // namespace velkaro
