#pragma once

#include <string_view>

namespace velkaro {

// The line the searchable lists log with a failed search or filter run.
inline constexpr std::string_view SearchErrorText = "The list's search failed.";

}  // namespace velkaro
