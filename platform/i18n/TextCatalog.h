#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Culture.h"
#include "platform/i18n/TextData.h"

namespace platform::i18n {

// The texts of one table in every culture that has some. Immutable once built, so any number of
// threads may look texts up at once.
class TextCatalog {
 public:
  TextCatalog(std::string baseName, std::span<const CultureTexts> texts);

  const std::string& BaseName() const { return baseName_; }

  // The text of the key in the culture, else in its parent languages ("de-CH" → "de"), else the
  // neutral text; no text when none holds the key. An absent culture is the calling thread's
  // current UI culture. Culture names compare without regard to case.
  std::optional<std::string> Lookup(std::string_view key, const core::Culture* culture) const;
  std::optional<std::string> Lookup(std::string_view key) const;

  // Whether the culture, given by its key ("de-ch"), has texts of its own; the neutral texts
  // belong to no culture.
  bool HasTextsOf(const std::string& cultureKey) const {
    return !cultureKey.empty() && sets_.contains(cultureKey);
  }

 private:
  using TextSet = std::unordered_map<std::string, std::string>;
  const std::string* Find(const std::string& cultureKey, std::string_view key) const;

  std::string baseName_;
  std::unordered_map<std::string, TextSet> sets_;
};

// How catalogs key a culture name: lower case, '_' as '-'.
std::string CultureKey(std::string_view name);

}  // namespace platform::i18n
