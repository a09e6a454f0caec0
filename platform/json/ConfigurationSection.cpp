/*
 * Looks up single keys of a JSON object, answering none for a value of the wrong kind.
 */
#include "platform/json/ConfigurationSection.h"

#include "platform/json/TokenKind.h"

namespace platform::json {

std::optional<std::string> ConfigurationSection::Value(std::string_view key) const {
  const auto* value = object_->if_contains(key);
  if (value == nullptr || value->is_null() || value->is_object() || value->is_array()) return {};
  return TokenText(*value);
}

std::optional<ConfigurationSection> ConfigurationSection::Section(std::string_view key) const {
  const auto* value = object_->if_contains(key);
  if (value == nullptr || !value->is_object()) return {};
  // The child shares the document's ownership, so it stays valid after this section is gone.
  return ConfigurationSection(document_, value->get_object());
}

}  // namespace platform::json
