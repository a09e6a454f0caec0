#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/IsoDateText.h"

namespace fixed_date {

using platform::core::TimeSpan;

// The shape, '0' where a digit stands; the sign at SignAt may also be '-'.
constexpr std::string_view Shape = "0000-00-00T00:00:00.0000000+00:00";
constexpr std::size_t SignAt = 27;

// The shape's eight characters from 8 * word as the bytes of a little-endian word: where its
// digits stand, where its separators stand (the sign left out) and their values.
struct WordShape {
  uint64_t Digits = 0;
  uint64_t SeparatorBytes = 0;
  uint64_t Separators = 0;
};

constexpr WordShape ShapeOf(std::size_t word) {
  WordShape shape;
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t position = word * 8 + i;
    const uint64_t byte = uint64_t{0xFF} << (8 * i);
    if (Shape[position] == '0') {
      shape.Digits |= byte;
    } else if (position != SignAt) {
      shape.SeparatorBytes |= byte;
      shape.Separators |= uint64_t{static_cast<unsigned char>(Shape[position])} << (8 * i);
    }
  }
  return shape;
}

// Whether the eight characters from 8 * word have the shape's separators and digits where it
// has them, tested eight at once.
template <std::size_t Word>
bool WordFits(const char* text) {
  constexpr WordShape shape = ShapeOf(Word);
  constexpr uint64_t zeros = 0x3030303030303030;
  constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0;
  uint64_t word = 0;
  std::memcpy(&word, text + Word * 8, 8);
  // The non-digits set to '0', then every byte checked to lie in '0'-'9'.
  const uint64_t asDigits = (word & shape.Digits) | (zeros & ~shape.Digits);
  return (word & shape.SeparatorBytes) == shape.Separators &&
         ((asDigits & high) | (((asDigits + 0x0606060606060606) & high) >> 4)) ==
             0x3333333333333333;
}

constexpr int64_t Digit(const char* text, std::size_t at) { return text[at] - '0'; }
constexpr int64_t Two(const char* text, std::size_t at) {
  return Digit(text, at) * 10 + Digit(text, at + 1);
}

// The UTC ticks of "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm", the shape the server writes; none for a
// text of another shape or with a field out of its range.
inline std::optional<int64_t> ReadShape(std::string_view text) {
  static_assert(std::endian::native == std::endian::little);
  const char* at = text.data();
  if (text.size() != Shape.size() || !WordFits<0>(at) || !WordFits<1>(at) || !WordFits<2>(at) ||
      !WordFits<3>(at) || static_cast<unsigned char>(at[32] - '0') > 9 ||
      (at[SignAt] != '+' && at[SignAt] != '-')) {
    return std::nullopt;
  }
  const int64_t year = Two(at, 0) * 100 + Two(at, 2);
  const int64_t month = Two(at, 5);
  const int64_t day = Two(at, 8);
  const int64_t hour = Two(at, 11);
  const int64_t minute = Two(at, 14);
  const int64_t second = Two(at, 17);
  const int64_t fraction =
      ((Two(at, 20) * 100 + Two(at, 22)) * 100 + Two(at, 24)) * 10 + Digit(at, 26);
  const int64_t offsetHours = Two(at, 28);
  const int64_t offsetMinutes = Two(at, 31);
  static constexpr int64_t daysBefore[13] = {0,   31,  59,  90,  120, 151, 181,
                                             212, 243, 273, 304, 334, 365};
  if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
      offsetHours > 14 || offsetMinutes > 59) {
    return std::nullopt;
  }
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (day > daysBefore[month] - daysBefore[month - 1] + (month == 2 && leap)) return std::nullopt;
  const int64_t past = year - 1;
  const int64_t days = past * 365 + past / 4 - past / 100 + past / 400 + daysBefore[month - 1] +
                       (month > 2 && leap) + day - 1;
  const int64_t offset = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
  return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction -
         (at[SignAt] == '-' ? -offset : offset);
}

}  // namespace fixed_date

// The UTC ticks of a date with its offset: the server's shape read in place, any other by the
// general reader. Throws for a text that is no date with an offset or lies outside years 1-9999.
inline int64_t FixedShapeUtcTicks(std::string_view text) {
  std::optional<int64_t> ticks = fixed_date::ReadShape(text);
  if (!ticks) {
    const auto parsed = platform::json::ParseIsoDateTime(text);
    if (!parsed || !parsed->Offset) throw std::runtime_error("not a date with offset");
    ticks = parsed->ClockTicks - parsed->Offset->Ticks();
  }
  if (*ticks < platform::core::DateTime::MinTicks || *ticks > platform::core::DateTime::MaxTicks) {
    throw std::runtime_error("a date outside years 1 to 9999");
  }
  return *ticks;
}
