#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::core {

// The value of a number as an exact decimal, so that two ways of writing a number (1e2, 100.0,
// 1E+2) compare equal, and a double equals only the decimal it holds, digit for digit.
class ExactDecimal {
 public:
  // The value of a JSON number's text. Absent when the text is not a JSON number, or when its
  // exponent reaches 10^17 and its digits are not all 0: no double comes near such a number.
  static std::optional<ExactDecimal> OfJsonNumber(std::string_view text);
  // Every digit of the value a double holds; absent for one that is not finite.
  static std::optional<ExactDecimal> OfDouble(double value);

  bool IsZero() const { return digits_.empty(); }
  // False when no double can hold the value: a fraction whose last digit is not 5 is never a
  // binary fraction, since its denominator keeps a factor of 5.
  bool MayBeBinary() const { return exponent_ >= 0 || digits_.back() == '5'; }
  // The power of ten of the leading digit: 2 for 123, -1 for 0.5, 0 for zero.
  int64_t Magnitude() const;

  bool operator==(const ExactDecimal&) const = default;

 private:
  ExactDecimal(bool negative, std::string digits, int64_t exponent);

  // Zero has no sign: -0 and 0 are one value.
  bool negative_ = false;
  // The significant digits, without leading or trailing zeros; none for zero.
  std::string digits_;
  // The power of ten of the last digit.
  int64_t exponent_ = 0;
};

}  // namespace platform::core
