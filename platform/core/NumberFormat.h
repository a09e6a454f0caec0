#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Culture.h"

namespace platform::core {

// Text of a number under a format specifier:
//   "" or "G"  the default form: integers as digits; doubles as the shortest text that reads back
//              to the same value, in exponent form ("1E+15", "1E-06") outside [1e-5, 1e15)
//   Dn         integers only: at least n digits
//   Xn, xn     integers only: hexadecimal of the two's complement of the value's own width
//   Nn, Fn     n decimals (default: the culture's), N with group separators
//   custom     0 # . , % \ 'literal' "literal" and up to three sections "pos;neg;zero"
// Rounding is half away from zero, on the shortest decimal form of a double; a result that
// rounds to zero shows no sign. An unknown standard specifier throws FormatError.
std::string FormatNumber(int32_t value, std::string_view format = {},
                         const Culture& culture = Culture::Current());
std::string FormatNumber(int64_t value, std::string_view format = {},
                         const Culture& culture = Culture::Current());
std::string FormatNumber(double value, std::string_view format = {},
                         const Culture& culture = Culture::Current());

}  // namespace platform::core
