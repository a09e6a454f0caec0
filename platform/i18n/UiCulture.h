#pragma once

#include <optional>
#include <string_view>

namespace platform::i18n {

// Sets the process's default UI culture, which every thread that set none of its own uses: the
// culture named by the setting when one is given, else the device's first preferred language
// (BundleStrings::PreferredLanguages), else the invariant culture. A preferred language that
// names no culture counts as none.
void InitializeUiCulture(std::optional<std::string_view> setting = std::nullopt);

}  // namespace platform::i18n
