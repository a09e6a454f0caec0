/*
 * Converts between 64-bit integers and prefixed hexadecimal strings. Reading skips the first
 * character, trims blanks and gathers the digits, answering with an absent value when any step
 * fails; writing throws for an absent value instead.
 */
#include "server/records/HexInt64JsonConverter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/Error.h"
#include "platform/core/Utf8.h"

namespace velkaro {
namespace {

constexpr char Prefix = '#';

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<int> DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Two's complement: sixteen digits with the top bit set are negative.
std::optional<int64_t> ParseHex(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // A string holding the prefix alone ends up here and gives no value.
  if (text.empty()) return std::nullopt;
  uint64_t number = 0;
  for (const char c : text) {
    const auto digit = DigitValue(c);
    if (!digit) return std::nullopt;
    // The next shift drops the top four bits, so they must still be clear. Leading zeros therefore
    // pass in any number, while a seventeenth significant digit is refused.
    if (number > (UINT64_MAX >> 4)) return std::nullopt;
    number = (number << 4) | static_cast<uint64_t>(*digit);
  }
  return static_cast<int64_t>(number);
}

}  // namespace

bool HexInt64JsonConverter::CanConvert(const platform::json::DeclaredType& type) const {
  return type.Type == std::type_index(typeid(int64_t));
}

platform::core::Value HexInt64JsonConverter::Read(const boost::json::value& token,
                                                  const platform::json::DeclaredType&) const {
  const auto* text = token.if_string();
  if (text == nullptr || text->empty()) return {};
  const std::string_view whole(text->data(), text->size());
  // The prefix is one character, which may take several bytes.
  const auto number = ParseHex(whole.substr(platform::core::DecodeCodePoint(whole, 0).Length));
  if (!number) return {};
  return platform::core::Value(*number);
}

boost::json::value HexInt64JsonConverter::Write(const platform::core::Value& value) const {
  if (value.IsAbsent()) throw platform::core::ArgumentMissingError("value");
  // Unsigned, so that shifting brings in zeros and the loop ends for negative numbers too; -1
  // becomes sixteen F digits.
  const auto number = static_cast<uint64_t>(value.As<int64_t>());
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string digits;
  // The lowest digit comes first and later ones go in front: 31 gives F, then 1F. The test follows
  // the insert, so zero still writes one digit.
  for (uint64_t rest = number;; rest >>= 4) {
    digits.insert(digits.begin(), Digits[rest & 0xF]);
    if (rest <= 0xF) break;
  }
  return boost::json::value(std::string(1, Prefix) + digits);
}

}  // namespace velkaro
