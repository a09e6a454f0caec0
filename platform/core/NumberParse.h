#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Culture.h"

namespace platform::core {

// Whole numbers: optional white space, an optional leading sign, decimal digits, optional white
// space; nothing else. A value that does not fit gives no number.
std::optional<int32_t> TryParseInt32(std::string_view text,
                                     const Culture& culture = Culture::Current());
std::optional<int64_t> TryParseInt64(std::string_view text,
                                     const Culture& culture = Culture::Current());

// A decimal number with the culture's decimal separator and an optional exponent, or the
// culture's NaN and infinity symbols; white space around it is allowed. Group separators are
// not accepted, so "12.5" under a culture that groups with '.' is no number rather than 125.
// Values beyond the double range give no number.
std::optional<double> TryParseDouble(std::string_view text,
                                     const Culture& culture = Culture::Current());

}  // namespace platform::core
