/*
 * Copies a table's texts into one hash map per culture key and looks them up from the most
 * specific culture to the neutral one. Stored names and requested names both pass through
 * CultureKey, which is what makes "de_CH" and "de-CH" meet at "de-ch".
 */
#include "platform/i18n/TextCatalog.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace platform::i18n {

std::string CultureKey(std::string_view name) {
  std::string key = core::FoldCase(name);
  std::replace(key.begin(), key.end(), '_', '-');
  return key;
}

TextCatalog::TextCatalog(std::string baseName, std::span<const CultureTexts> texts)
    : baseName_(std::move(baseName)) {
  for (const CultureTexts& culture : texts) {
    // Cultures whose names give the same key share one set. A culture without entries still gets a
    // set, so HasTextsOf reports it.
    TextSet& set = sets_[CultureKey(culture.Culture)];
    // emplace keeps the first text when a key comes again.
    for (const TextEntry& entry : culture.Entries) set.emplace(entry.Key, entry.Text);
  }
}

// The pointer refers into the catalog and is valid as long as the catalog lives.
const std::string* TextCatalog::Find(const std::string& cultureKey, std::string_view key) const {
  const auto set = sets_.find(cultureKey);
  if (set == sets_.end()) return nullptr;
  const auto text = set->second.find(std::string(key));
  return text == set->second.end() ? nullptr : &text->second;
}

std::optional<std::string> TextCatalog::Lookup(std::string_view key,
                                               const core::Culture* culture) const {
  const core::Culture& used = culture != nullptr ? *culture : core::Culture::CurrentUi();
  // Walk "de-ch-x" → "de-ch" → "de", then the neutral texts under "".
  std::string name = CultureKey(used.Name());
  while (!name.empty()) {
    if (const std::string* text = Find(name, key)) return *text;
    const std::size_t dash = name.rfind('-');
    name = dash == std::string::npos ? std::string() : name.substr(0, dash);
  }
  // A culture with an empty name skips the loop and comes straight here.
  if (const std::string* text = Find("", key)) return *text;
  return std::nullopt;
}

std::optional<std::string> TextCatalog::Lookup(std::string_view key) const {
  return Lookup(key, nullptr);
}

}  // namespace platform::i18n
