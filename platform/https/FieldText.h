#pragma once

#include <string_view>

namespace platform::https {

// A token of HTTP: a method or a header field name, not empty.
bool IsToken(std::string_view text);
// What a header value, reason phrase or chunk extension may hold: visible characters, spaces,
// tabs and bytes beyond ASCII, but no line break or other control character.
bool IsFieldText(std::string_view text);

}  // namespace platform::https
