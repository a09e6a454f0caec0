/*
 * Reads integers and doubles from text written with a culture's signs and separators, and answers
 * unusable text with an empty optional. Each parser trims white space, takes a leading sign and
 * then reads the magnitude. Both integer widths share one template that gathers digits in an
 * unsigned type, while doubles are rewritten to plain text for from_chars, which knows no culture.
 */
#include "platform/core/NumberParse.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "platform/core/Text.h"

namespace platform::core {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimAsciiSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Removes a leading sign; true when it was the negative one. Most texts start with a digit, so
// the first byte decides before any sign is compared.
bool TakeSign(std::string_view& text, const Culture& culture) {
  if (text.empty() || IsAsciiDigit(text.front())) return false;
  if (text.starts_with(culture.NegativeSign())) {
    text.remove_prefix(culture.NegativeSign().size());
    return true;
  }
  if (text.starts_with(culture.PositiveSign())) text.remove_prefix(culture.PositiveSign().size());
  return false;
}

template <class Int>
std::optional<Int> ParseInteger(std::string_view text, const Culture& culture) {
  text = TrimAsciiSpace(text);
  const bool negative = TakeSign(text, culture);
  // A sign alone, or nothing but white space, is no number.
  if (text.empty()) return std::nullopt;
  using Unsigned = std::make_unsigned_t<Int>;
  // A negative number may reach one further: for int32_t the limit is 2147483648 instead of
  // 2147483647.
  const Unsigned limit =
      static_cast<Unsigned>(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
  Unsigned magnitude = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    const auto digit = static_cast<Unsigned>(c - '0');
    // Tested before multiplying, so the magnitude cannot wrap. With 214748364 read and an 8 to
    // come, the positive limit allows 214748363 and fails, while the negative one allows 214748364
    // and passes.
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = static_cast<Unsigned>(magnitude * 10 + digit);
  }
  if (!negative) return static_cast<Int>(magnitude);
  // The least value is returned directly because its magnitude does not fit the signed type before
  // negation.
  return magnitude == limit ? std::numeric_limits<Int>::min()
                            : static_cast<Int>(-static_cast<Int>(magnitude));
}

}  // namespace

std::optional<int32_t> TryParseInt32(std::string_view text, const Culture& culture) {
  return ParseInteger<int32_t>(text, culture);
}

std::optional<int64_t> TryParseInt64(std::string_view text, const Culture& culture) {
  return ParseInteger<int64_t>(text, culture);
}

std::optional<double> TryParseDouble(std::string_view text, const Culture& culture) {
  text = TrimAsciiSpace(text);
  // Symbols are compared before a sign is taken, since the one for negative infinity may begin
  // with it.
  if (text == culture.NaNSymbol()) return std::numeric_limits<double>::quiet_NaN();
  if (text == culture.PositiveInfinitySymbol()) return std::numeric_limits<double>::infinity();
  if (text == culture.NegativeInfinitySymbol()) return -std::numeric_limits<double>::infinity();
  const bool negative = TakeSign(text, culture);

  // Rewritten to the form from_chars reads, checking the shape on the way.
  std::string plain;
  bool digits = false;
  bool point = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsAsciiDigit(text[i])) {
      plain += text[i++];
      digits = true;
    } else if (!point && text.substr(i).starts_with(culture.DecimalSeparator())) {
      plain += '.';
      point = true;
      i += culture.DecimalSeparator().size();
    } else {
      break;
    }
  }
  // One digit on either side of the point is enough, so "5." and ".5" pass and a lone separator
  // does not.
  if (!digits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    plain += text[i++];
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
    bool exponentDigits = false;
    while (i < text.size() && IsAsciiDigit(text[i])) {
      plain += text[i++];
      exponentDigits = true;
    }
    // from_chars would read "1e" as 1 and stop at the 'e', so the missing exponent is caught here.
    if (!exponentDigits) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  // The sign is applied last, so "-0" gives a negative zero.
  return negative ? -value : value;
}

}  // namespace platform::core
