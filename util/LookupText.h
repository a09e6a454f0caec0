#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/i18n/TextData.h"

namespace velkaro {

// The text of the table's getter named key (exact name), in the table's current culture; none
// when no getter has the name or the getter has no text.
std::optional<std::string> TableText(std::string_view key, const platform::i18n::GetterMap& table);
// That text, or key itself.
std::string LookupText(std::string_view key, const platform::i18n::GetterMap& table);
// The same in the third text table.
std::string LookupText(std::string_view key);

}  // namespace velkaro
