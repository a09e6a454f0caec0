#pragma once

#include <string_view>

namespace velkaro::extension {

// The keys of the app-group defaults that the app writes and the extension reads.
inline constexpr std::string_view ApiUrlKey = "ApiUrl";
inline constexpr std::string_view NotificationSettingsKey = "NotificationSettingsDto";

}  // namespace velkaro::extension
