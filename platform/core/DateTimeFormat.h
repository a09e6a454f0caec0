#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Culture.h"
#include "platform/core/DateTime.h"
#include "platform/core/DateTimeOffset.h"

namespace platform::core {

// Text of a date-time under a pattern. An empty pattern is the culture's general pattern.
// One letter alone is a standard pattern: d short date, D long date, t short time, T long time,
// f, F, g, G (long/short date with short/long time), s sortable, o/O round trip, u universal.
// Custom letters: y yy yyyy, M MM MMM MMMM, d dd ddd dddd, H HH h hh m mm s ss,
// f…fffffff (fraction digits), F…FFFFFFF (the same without trailing zeros), t tt, g (era),
// z zz zzz (UTC offset: +00:00 for universal values, the local zone's otherwise),
// K ("Z" universal, the local offset for local values, nothing for unspecified ones);
// ':' and '/' are the culture's separators; '…' and "…" quote literals, '\' escapes one
// character, '%' makes a single letter a custom pattern. Other characters are copied.
// A malformed pattern throws FormatError.
std::string FormatDateTime(const DateTime& value, std::string_view pattern = {},
                           const Culture& culture = Culture::Current());
// The same, with z, zz, zzz and K showing the value's own offset.
std::string FormatDateTime(const DateTimeOffset& value, std::string_view pattern = {},
                           const Culture& culture = Culture::Current());

// Free-form reading with the invariant culture: ISO 8601 dates and date-times ('T' or a space
// between), 1-7 fraction digits, "Z" or ±hh:mm, ±hhmm, ±hh offsets, and the invariant general
// pattern (also with single-digit parts and an AM/PM designator). A text without zone is local
// time; the result is universal (kind Utc). A text not recognised throws FormatError.
DateTime ParseDateTime(std::string_view text);

// Strict reading: the whole text must match the pattern, every numeric field with the digits
// its letters ask for. The custom letters of FormatDateTime plus S…S (exactly that many fraction
// digits). Without zone letters the result is unspecified; with an offset read it is universal.
// A pattern without date letters takes today's local date.
std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                   const Culture& culture = Culture::Invariant());

}  // namespace platform::core
