#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"

namespace platform::core {

// Composite formatting: items "{index[,width][:format]}" are replaced by the text of that
// argument; "{{" and "}}" stand for braces. A positive width pads on the left, a negative one on
// the right. A malformed pattern or an index without argument throws FormatError.
std::string Format(std::string_view pattern, std::initializer_list<Value> args);
std::string Format(const Culture& culture, std::string_view pattern,
                   std::initializer_list<Value> args);
std::string Format(const Culture& culture, std::string_view pattern, std::span<const Value> args);

// The text of one value under a format:
//   absent → ""; bool → "True"/"False"; text → itself (format ignored);
//   numbers → FormatNumber; date-times → FormatDateTime, the culture's general pattern without
//   format; time spans → the default form ("" or "c"); colours → "#AARRGGBB";
//   enums → member name ("" or "G"), digits ("D"), hexadecimal ("X"); objects → their type name.
std::string FormatValue(const Value& value, std::string_view format, const Culture& culture);

}  // namespace platform::core
