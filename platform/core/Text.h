#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// Texts are UTF-8. An absent text (std::nullopt) is distinct from the empty text.

// Absent or empty.
bool IsEmpty(std::string_view text);
bool IsEmpty(const std::optional<std::string>& text);
template <class T>
requires std::convertible_to<const T&, std::string_view>
bool IsEmpty(const T& text) { return IsEmpty(std::string_view(text)); }

// Absent, empty or Unicode white space only.
bool IsBlank(std::string_view text);
bool IsBlank(const std::optional<std::string>& text);
template <class T>
requires std::convertible_to<const T&, std::string_view>
bool IsBlank(const T& text) { return IsBlank(std::string_view(text)); }

// '0' to '9' only, the digits of the invariant formats.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Unicode white space removed from the ends.
std::string_view Trim(std::string_view text);
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);

// The one case conversion of the system: simple case folding to lower case, code point by code
// point (ASCII, Latin-1, Latin Extended-A and Additional, Greek, Cyrillic, Armenian). Text search
// and every case-insensitive comparison go through it, so they always agree.
char32_t FoldCase(char32_t value);
std::string FoldCase(std::string_view text);

// Ordinal order: by code point (byte order of UTF-8). Negative, zero or positive.
int CompareOrdinal(std::string_view a, std::string_view b);
// Ordinal order of the case-folded code points.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);
// Equal but for the case of ASCII letters, for names that protocols and formats define in ASCII
// (header fields, enum members, designators); other bytes must match exactly.
bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b);

// Containment and index search ignoring case, invariant of any culture. The index is a byte
// position in text; an empty value is found at start.
bool ContainsIgnoreCase(std::string_view text, std::string_view value);
std::optional<size_t> IndexOfIgnoreCase(std::string_view text, std::string_view value,
                                        size_t start = 0);

// The text with every control character written out, so that it stays on one line and cannot
// steer a terminal: line feed, carriage return and tab as \n, \r and \t, the other C0 and C1
// controls and DEL as \u00XX, and each byte that is not UTF-8 as \xXX. Everything else is kept.
std::string EscapeControlCharacters(std::string_view text);

}  // namespace platform::core
