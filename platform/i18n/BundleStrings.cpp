/*
 * Keeps the registered texts in one process-wide store and answers lookups by walking from a
 * language to its parents. A lookup first settles on one preferred language for the table, then
 * searches that language and its parents for the key, then the development language, then falls
 * back to the default or the key. The store's mutex is not recursive, so each method takes it for
 * short stretches and holds it across no call to another method that locks.
 */
#include "platform/i18n/BundleStrings.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/core/Culture.h"
#include "platform/i18n/TextCatalog.h"

namespace platform::i18n {

namespace {

using Texts = std::unordered_map<std::string, std::string>;

struct Bundle {
  std::mutex mutex;
  // (table, language key) → texts
  std::map<std::pair<std::string, std::string>, Texts> tables;
  // Absent means the environment decides; an empty list that was set means no preference, and the
  // environment is not asked.
  std::optional<std::vector<std::string>> preferred;
};

// Created on first use, so registrations that run during static initialisation find it ready
// whatever the order of the source files.
Bundle& TheBundle() {
  static Bundle bundle;
  return bundle;
}

std::vector<std::string> FromEnvironment() {
  if (const char* listed = std::getenv("VELKARO_PREFERRED_LANGUAGES"); listed && *listed) {
    std::vector<std::string> languages;
    std::string_view rest(listed);
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      // Without a comma, substr(0, npos) takes the whole rest. Items whose tag is empty are
      // dropped.
      std::string language = core::Culture::LanguageTag(rest.substr(0, comma));
      if (!language.empty()) languages.push_back(std::move(language));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    // Also returned when no item was usable; the environment's culture is not tried then.
    return languages;
  }
  const std::string& name = core::Culture::FromEnvironment().Name();
  if (name.empty()) return {};
  return {name};
}

// "de-ch-x" → "de-ch" → "de" → "".
std::string ParentKey(const std::string& key) {
  const std::size_t dash = key.rfind('-');
  return dash == std::string::npos ? std::string() : key.substr(0, dash);
}

}  // namespace

void BundleStrings::Register(std::string_view table, std::string_view language,
                             std::span<const TextEntry> entries) {
  Texts texts;
  // When a key appears twice in the entries, the last text wins.
  for (const TextEntry& entry : entries)
    texts.insert_or_assign(std::string(entry.Key), std::string(entry.Text));
  Bundle& bundle = TheBundle();
  std::lock_guard lock(bundle.mutex);
  // Replaces the whole set of that table and language; texts of an earlier registration are not
  // merged in.
  bundle.tables[{std::string(table), CultureKey(language)}] = std::move(texts);
}

std::string BundleStrings::LocalizedString(std::string_view key, std::string_view defaultValue,
                                           std::string_view table) {
  Bundle& bundle = TheBundle();
  // Called without the lock, because both PreferredLanguages and the callback take it themselves.
  const std::string language = FirstPreferredLanguageWithTexts([&](const std::string& name) {
    std::lock_guard lock(bundle.mutex);
    return bundle.tables.contains({std::string(table), name});
  });
  std::lock_guard lock(bundle.mutex);
  // Only the one chosen language is searched before English. With "de" and "fr" preferred and the
  // table holding both, a key missing from "de" is answered in English, not French.
  for (const std::string_view chosen : {std::string_view(language), DevelopmentLanguage}) {
    std::string name = CultureKey(chosen);
    while (!name.empty()) {
      const auto texts = bundle.tables.find({std::string(table), name});
      if (texts != bundle.tables.end()) {
        const auto text = texts->second.find(std::string(key));
        if (text != texts->second.end()) return text->second;
      }
      name = ParentKey(name);
    }
  }
  return std::string(defaultValue.empty() ? key : defaultValue);
}

std::string BundleStrings::FirstPreferredLanguageWithTexts(
    const std::function<bool(const std::string& languageKey)>& hasTexts) {
  const std::string development = CultureKey(DevelopmentLanguage);
  for (const std::string& language : PreferredLanguages()) {
    for (std::string name = CultureKey(language); !name.empty(); name = ParentKey(name)) {
      // A name that is no culture ("de-") answers with the key that has texts ("de"), so
      // that a culture chosen by the answer speaks the language of those texts.
      if (name == development || hasTexts(name))
        return core::Culture::IsName(language) ? language : name;
    }
  }
  return std::string(DevelopmentLanguage);
}

std::vector<std::string> BundleStrings::PreferredLanguages() {
  {
    Bundle& bundle = TheBundle();
    std::lock_guard lock(bundle.mutex);
    if (bundle.preferred) return *bundle.preferred;
  }
  // Read anew on each call and not stored, outside the lock.
  return FromEnvironment();
}

void BundleStrings::SetPreferredLanguages(std::vector<std::string> languages) {
  for (std::string& language : languages) language = core::Culture::LanguageTag(language);
  Bundle& bundle = TheBundle();
  std::lock_guard lock(bundle.mutex);
  bundle.preferred = std::move(languages);
}

void BundleStrings::ResetPreferredLanguages() {
  Bundle& bundle = TheBundle();
  std::lock_guard lock(bundle.mutex);
  // Clears the optional itself, unlike setting an empty list, so the environment counts again.
  bundle.preferred.reset();
}

}  // namespace platform::i18n
