/*
 * Parses a time span from left to right, cutting each part off the front of the view: sign, days,
 * the fixed-width clock, then the fraction. Malformed text gives an empty result.
 */
#include "platform/json/TimeSpanText.h"

#include <charconv>
#include <cstdint>

namespace platform::json {
namespace {

std::optional<int64_t> Number(std::string_view text, std::size_t maxDigits) {
  // from_chars would accept a minus sign, so the first character must be a digit.
  if (text.empty() || text.size() > maxDigits || text.front() < '0' || text.front() > '9')
    return {};
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early means a stray character, as in "1x".
  if (error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

}  // namespace

std::optional<core::TimeSpan> ParseTimeSpan(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  int64_t days = 0;
  const auto firstColon = text.find(':');
  const auto dot = text.find('.');
  // A dot ahead of the first colon ends the days, as in "1.02:03:04"; in "02:03:04.5" it starts
  // the fraction.
  if (dot != std::string_view::npos && dot < firstColon) {
    // Beyond this many days the ticks no longer fit.
    const auto value = Number(text.substr(0, dot), 8);
    if (!value || *value > 10'675'198) return {};
    days = *value;
    text.remove_prefix(dot + 1);
  }
  // The length is tested first, so the fixed positions below exist.
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return {};
  const auto hours = Number(text.substr(0, 2), 2);
  const auto minutes = Number(text.substr(3, 2), 2);
  const auto seconds = Number(text.substr(6, 2), 2);
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return {};
  int64_t fraction = 0;
  text.remove_prefix(8);
  if (!text.empty()) {
    if (text.front() != '.' || text.size() < 2 || text.size() > 8) return {};
    const auto digits = text.substr(1);
    const auto value = Number(digits, 7);
    if (!value) return {};
    fraction = *value;
    // Pads to seven digits, which makes the number ticks: ".5" becomes 5,000,000, half a second.
    for (std::size_t i = digits.size(); i < 7; ++i) fraction *= 10;
  }
  const int64_t ticks = days * core::TimeSpan::TicksPerDay + *hours * core::TimeSpan::TicksPerHour +
                        *minutes * core::TimeSpan::TicksPerMinute +
                        *seconds * core::TimeSpan::TicksPerSecond + fraction;
  return core::TimeSpan(negative ? -ticks : ticks);
}

}  // namespace platform::json
