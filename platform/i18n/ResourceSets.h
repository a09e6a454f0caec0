#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/i18n/TextData.h"

namespace platform::i18n {

// Named sets of texts. A set is registered with its stored texts and becomes a catalog when it is
// first asked for; the catalog is then kept under its name for the process.
class ResourceSets {
 public:
  // Registering a name again replaces the set (and drops its catalog).
  static void Register(std::string name, std::span<const CultureTexts> texts);
  // The text of the key in the set, in the current text culture; no text when the set or the key
  // is unknown.
  static std::optional<std::string> Text(std::string_view setName, std::string_view key);
};

}  // namespace platform::i18n
