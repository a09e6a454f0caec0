#pragma once

#include <optional>
#include <string_view>

namespace platform::i18n {

// Sets the process's default UI culture, which every thread that set none of its own uses: the
// culture named by the setting when one is given, else the one the environment names
// (LC_ALL, LC_MESSAGES, LANG).
void InitializeUiCulture(std::optional<std::string_view> setting = std::nullopt);

}  // namespace platform::i18n
