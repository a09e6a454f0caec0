#pragma once

#include <string_view>

namespace velkaro {

// The keys that the app writes to the shared store and the notification service reads.
struct SharedDefaultsKeys {
  // The index of the chosen entry of ApiEnvironmentList, as the JSON text of an integer.
  static constexpr std::string_view ApiUrl = "ApiUrl";
  // The user's notification settings as a JSON object; the service reads its member "sound".
  static constexpr std::string_view NotificationSettingsDto = "NotificationSettingsDto";
};

}  // namespace velkaro
