/*
 * Converts text on its way from data files into generated C++ source: Unescape decodes the cell
 * escapes, CppLiteral encodes bytes for a string literal, and IsIdentifier tests a name by ASCII
 * letters, digits and underscore, whatever the locale.
 */
#include "platform/i18n/GeneratorText.h"

#include <cstdio>

#include "platform/core/Error.h"

namespace platform::i18n {

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '\\') {
      out += text[at];
      continue;
    }
    if (at + 1 >= text.size()) throw core::FormatError("A backslash ends the text.");
    switch (text[++at]) {
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        throw core::FormatError(std::string("Unknown escape \\") + text[at] + ".");
    }
  }
  return out;
}

std::string CppLiteral(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters; they
    // pass through unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7f) {
      char escape[8];
      // Always three octal digits, the most such an escape can take, so a digit that follows stays
      // separate: a tab before "1" gives "\0111".
      std::snprintf(escape, sizeof escape, "\\%03o", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool IsIdentifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (const char c : text) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace platform::i18n
