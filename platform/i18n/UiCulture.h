#pragma once

#include <optional>
#include <string_view>

#include "platform/i18n/TextCatalog.h"

namespace platform::i18n {

// Sets the process's default UI culture, which every thread that set none of its own uses: the
// culture named by the setting when one is given (read as its tag, core::Culture::LanguageTag),
// else the first preferred language that the texts have, English when none has
// (BundleStrings::FirstPreferredLanguageWithTexts).
void InitializeUiCulture(const TextCatalog& texts,
                         std::optional<std::string_view> setting = std::nullopt);

}  // namespace platform::i18n
