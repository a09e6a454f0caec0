#pragma once

#include <string_view>

#include "platform/dialogs/DialogService.h"

namespace velkaro {

inline constexpr std::string_view InfoFirstSeparator = " ";
inline constexpr std::string_view InfoSecondSeparator = " - ";

// The app's information, its three texts joined by the two separators, as a toast of 5 seconds.
void ShowInfoToast(platform::dialogs::DialogService& dialogs);

}  // namespace velkaro
