#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

namespace velkaro {

// Dates sent as query text: the UTC instant to the tick, read with the invariant culture.
inline constexpr std::string_view QueryDatePattern = "yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'";

// The value's UTC instant in QueryDatePattern; a value of unspecified kind is taken as UTC.
std::string QueryDateText(platform::core::DateTime value);
// The UTC date a text of exactly that form names; none for any other text.
std::optional<platform::core::DateTime> ParseQueryDateText(std::string_view text);

}  // namespace velkaro
