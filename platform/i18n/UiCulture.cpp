#include "platform/i18n/UiCulture.h"

#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/Error.h"
#include "platform/i18n/BundleStrings.h"

namespace platform::i18n {

namespace {

const core::Culture& PreferredCulture() {
  const std::vector<std::string> languages = BundleStrings::PreferredLanguages();
  if (languages.empty()) return core::Culture::Invariant();
  try {
    return core::Culture::Get(languages.front());
  } catch (const core::ArgumentError&) {
    return core::Culture::Invariant();
  }
}

}  // namespace

void InitializeUiCulture(std::optional<std::string_view> setting) {
  core::Culture::SetDefaultCurrentUi(setting ? core::Culture::Get(*setting) : PreferredCulture());
}

}  // namespace platform::i18n
