#pragma once

#include <string>
#include <string_view>

namespace platform::i18n {

// Helpers of the text generators: the cell escapes of the data files and C++ literals.

// "\t", "\n", "\r" and "\\" in a data file stand for a tab, a line feed, a carriage return and a
// backslash; any other backslash sequence throws FormatError.
std::string Unescape(std::string_view text);

// A C++ string literal with the text's bytes, quotes included.
std::string CppLiteral(std::string_view text);

bool IsIdentifier(std::string_view text);

}  // namespace platform::i18n
