#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::i18n {

// Texts as the generated sources hold them: static data, read only when a catalog is built.
struct TextEntry {
  std::string_view Key;
  std::string_view Text;
};

// The texts of one culture; the empty culture name marks the neutral texts.
struct CultureTexts {
  std::string_view Culture;
  std::span<const TextEntry> Entries;
};

// An argument-less getter of a generated table, and the table's getters by their exact names.
using TextGetter = std::optional<std::string> (*)();
using GetterMap = std::unordered_map<std::string_view, TextGetter>;

}  // namespace platform::i18n
