#pragma once

#include <optional>
#include <string_view>

namespace velkaro {

// The notification options the user chose in the platform's own settings.
class INotificationOptions {
 public:
  virtual ~INotificationOptions() = default;

  // Whether the platform keeps such options at all.
  virtual bool HasOptions() const = 0;
  // None while the user has not decided.
  virtual std::optional<bool> NotificationsEnabled() const = 0;
  // The option under the key; none when it is not set.
  virtual std::optional<bool> GetOption(std::string_view key) const = 0;
};

}  // namespace velkaro
