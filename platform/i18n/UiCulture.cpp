/*
 * Picks the culture for the UI once the texts are known: an explicit setting wins, otherwise the
 * catalog is asked which of the preferred languages it has texts for. Threads that already set
 * their own culture keep it.
 */
#include "platform/i18n/UiCulture.h"

#include <string>

#include "platform/core/Culture.h"
#include "platform/i18n/BundleStrings.h"

namespace platform::i18n {

namespace {

const core::Culture& PreferredCulture(const TextCatalog& texts) {
  return core::Culture::Get(BundleStrings::FirstPreferredLanguageWithTexts(
      [&](const std::string& name) { return texts.HasTextsOf(name); }));
}

}  // namespace

void InitializeUiCulture(const TextCatalog& texts, std::optional<std::string_view> setting) {
  core::Culture::SetDefaultCurrentUi(
      setting ? core::Culture::Get(core::Culture::LanguageTag(*setting)) : PreferredCulture(texts));
}

}  // namespace platform::i18n
