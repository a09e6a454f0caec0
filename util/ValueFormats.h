#pragma once

#include <string_view>

namespace velkaro {

// The app's composite formats for values that are shown, stored or sent as text; each
// formats an absent argument as the empty text.

// One value in its plain text form, which reads back as the same number.
inline constexpr std::string_view DetailValueFormat = "{0}";
// A date as the detail rows and summaries show dates: the short date of the current culture.
inline constexpr std::string_view DetailDateFormat = "{0:d}";
// An event's kind and its text.
inline constexpr std::string_view DetailEventFormat = "{0}: {1}";
// A date and time as the list cells and the chart markers show them: the current culture's
// short date, as the summaries show it, and its short time.
inline constexpr std::string_view CellDateTimeFormat = "{0:g}";

}  // namespace velkaro
