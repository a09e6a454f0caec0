#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/i18n/TextData.h"

namespace platform::i18n {

// The localized strings of the program's bundle: per table and language, compiled into the
// program from its key=value files. Lookups take the first preferred language that the table has
// texts of (with its parent languages), then the development language, English.
class BundleStrings {
 public:
  static constexpr std::string_view DefaultTable = "Localizable";
  static constexpr std::string_view DevelopmentLanguage = "en";

  // Adds the texts of one language of a table; a later registration of the same table and
  // language replaces it.
  static void Register(std::string_view table, std::string_view language,
                       std::span<const TextEntry> entries);

  // The text of the key; when no language has it, the default value, or the key itself when the
  // default is empty.
  static std::string LocalizedString(std::string_view key, std::string_view defaultValue = {},
                                     std::string_view table = DefaultTable);

  // A user-notification text (an action title, say), looked up by key without format arguments.
  static std::string LocalizedUserNotificationString(std::string_view key) {
    return LocalizedString(key);
  }

  // The device's preferred languages, first preferred first. Until set, those that
  // VELKARO_PREFERRED_LANGUAGES lists ("de-CH,fr"), else the language the environment names
  // (LC_ALL, LC_MESSAGES, LANG), if any. A language set or listed in locale form is kept as its
  // tag (core::Culture::LanguageTag): "de_CH.UTF-8" is "de-CH".
  static std::vector<std::string> PreferredLanguages();
  static void SetPreferredLanguages(std::vector<std::string> languages);
  // The language every choice of texts from the preferred languages takes: the first preferred
  // one that has texts, itself or through a parent language ("de-CH" through "de"), named as the
  // list names it, or by the key that has the texts when that name is no culture name ("de-" by
  // "de"); so the answer always names a culture. The development language always has texts, and
  // is the answer when no preferred language has. hasTexts gets a language's catalog key
  // (CultureKey).
  static std::string FirstPreferredLanguageWithTexts(
      const std::function<bool(const std::string& languageKey)>& hasTexts);
  // Back to what the environment names.
  static void ResetPreferredLanguages();
};

}  // namespace platform::i18n
