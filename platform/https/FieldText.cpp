/*
 * Tests text against the characters HTTP allows in tokens and in field values.
 */
#include "platform/https/FieldText.h"

#include <algorithm>
#include <cctype>

namespace platform::https {

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

bool IsFieldText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Unsigned, because bytes beyond ASCII could be negative as char and would fail the
    // comparison.
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte != 0x7f);
  });
}

}  // namespace platform::https
