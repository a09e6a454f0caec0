#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Culture.h"

namespace velkaro {

// The texts of one text table, per culture, with lookup through the culture's parents down to
// the neutral texts. Built once per table; lookups from several threads at once are safe.
class LocalizedTextCatalog {
 public:
  struct Entry {
    std::string_view Key;
    std::string_view Text;
  };
  struct CultureTexts {
    // "de", "de-CH": a language, optionally narrowed by a region.
    std::string_view Culture;
    std::span<const Entry> Texts;
  };

  // The entries must outlive the catalog (the tables keep them in static storage).
  LocalizedTextCatalog(std::string baseName, std::span<const Entry> neutral,
                       std::span<const CultureTexts> cultures);

  const std::string& BaseName() const { return baseName_; }

  // The text under key in culture, else in its parent cultures, else among the neutral texts;
  // no culture stands for the calling thread's current UI culture. A key nobody holds gives no
  // text.
  std::optional<std::string> GetString(std::string_view key,
                                       const platform::core::Culture* culture) const;
  // The same in the current UI culture.
  std::optional<std::string> GetString(std::string_view key) const;

 private:
  using Texts = std::unordered_map<std::string_view, std::string_view>;

  const Texts* TextsOf(std::string_view cultureName) const;

  std::string baseName_;
  Texts neutral_;
  // Keyed by the culture name in lower case.
  std::vector<std::pair<std::string, Texts>> cultures_;
};

}  // namespace velkaro
