#pragma once

#include <string>
#include <string_view>

#include "server/records/EntityKind.h"

namespace velkaro {

// The key of a kind's text in the first text table; its one placeholder takes the member name.
inline constexpr std::string_view EnumTextKeyFormat = "EntityKind{0}";

// The text of the kind in the current culture; the member name when the table has none.
std::string EnumText(EntityKind kind);

}  // namespace velkaro
