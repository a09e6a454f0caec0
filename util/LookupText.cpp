/*
 * Finds texts by running the getter stored under a key, each overload building on the one before.
 */
#include "util/LookupText.h"

#include "resources/TextResourceSet3.h"

namespace velkaro {

std::optional<std::string> TableText(std::string_view key, const platform::i18n::GetterMap& table) {
  const auto getter = table.find(key);
  // An unknown key and a getter without text both end as nullopt, so callers need only one
  // fallback.
  if (getter == table.end()) return std::nullopt;
  return getter->second();
}

std::string LookupText(std::string_view key, const platform::i18n::GetterMap& table) {
  return TableText(key, table).value_or(std::string(key));
}

std::string LookupText(std::string_view key) {
  return LookupText(key, TextResourceSet3::Getters());
}

}  // namespace velkaro
