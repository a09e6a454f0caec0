#pragma once

#include <string_view>

namespace velkaro {

// The title of the searchable lists: the caption, then the number of entries shown.
inline constexpr std::string_view TitleFormat = "{0} ({1})";

}  // namespace velkaro
