/*
 * Reduces a number to sign, significant digits and a power of ten, so that equal values have equal
 * fields and the default comparison suffices. Both factories go through the JSON parser, a double
 * being printed in full first, and the constructor then strips the zeros that differ between
 * spellings.
 */
#include "platform/core/ExactDecimal.h"

#include <charconv>
#include <cmath>

namespace platform::core {
namespace {

// Exponents from here on are not counted, so that counting one and adding a text's count of
// digits to it stays inside 64 bits.
constexpr int64_t ExponentLimit = 100'000'000'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t DigitsEnd(std::string_view text, std::size_t from) {
  while (from < text.size() && IsDigit(text[from])) ++from;
  return from;
}

}  // namespace

ExactDecimal::ExactDecimal(bool negative, std::string digits, int64_t exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  // Leaving the default fields for all-zero digits also drops the sign.
  if (first == std::string::npos) return;
  const std::size_t last = digits.find_last_not_of('0');
  negative_ = negative;
  digits_ = digits.substr(first, last - first + 1);
  // Each trailing zero removed raises the exponent by one: 100.0 arrives as "1000" with -1 and
  // becomes "1" with 2, the same as 1e2.
  exponent_ = exponent + static_cast<int64_t>(digits.size() - 1 - last);
}

std::optional<ExactDecimal> ExactDecimal::OfJsonNumber(std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  const std::size_t integerEnd = DigitsEnd(text, at);
  // JSON requires an integer digit and forbids a leading zero, so "-", ".5" and "01" fail here.
  if (integerEnd == at || (text[at] == '0' && integerEnd - at > 1)) return std::nullopt;
  std::string digits(text.substr(at, integerEnd - at));
  int64_t exponent = 0;
  at = integerEnd;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = DigitsEnd(text, at + 1);
    if (fractionEnd == at + 1) return std::nullopt;
    digits.append(text.substr(at + 1, fractionEnd - at - 1));
    // The point is dropped by scaling: 12.50 becomes "1250" with exponent -2.
    exponent = -static_cast<int64_t>(fractionEnd - at - 1);
    at = fractionEnd;
  }
  bool beyondLimit = false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponentNegative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponentNegative = text[at++] == '-';
    }
    const std::size_t exponentEnd = DigitsEnd(text, at);
    if (exponentEnd == at) return std::nullopt;
    int64_t power = 0;
    // Stops at the limit, so power stays below 10^18 and cannot overflow however long the exponent
    // is.
    for (; at < exponentEnd && !beyondLimit; ++at) {
      power = power * 10 + (text[at] - '0');
      beyondLimit = power >= ExponentLimit;
    }
    at = exponentEnd;
    exponent += exponentNegative ? -power : power;
  }
  if (at != text.size()) return std::nullopt;
  ExactDecimal number(negative, std::move(digits), exponent);
  // Tested only after the whole text has parsed, because a zero with a huge exponent is still
  // zero.
  if (beyondLimit && !number.IsZero()) return std::nullopt;
  return number;
}

std::optional<ExactDecimal> ExactDecimal::OfDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // A double's exact decimal has at most 767 significant digits, and printing with a precision
  // is exact, never rounded to the shortest text that reads back as the double.
  char text[800];
  // At most 775 characters are written: sign, digit, point, 767 decimals and an exponent of up to
  // five, so the buffer suffices.
  const auto printed =
      std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 767);
  return OfJsonNumber(std::string_view(text, static_cast<std::size_t>(printed.ptr - text)));
}

int64_t ExactDecimal::Magnitude() const {
  return IsZero() ? 0 : exponent_ + static_cast<int64_t>(digits_.size()) - 1;
}

}  // namespace platform::core
