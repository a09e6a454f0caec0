#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/json/IsoDateText.h"

namespace fixed_date {

using platform::core::TimeSpan;

// The UTC ticks of "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm", the shape the server writes; none for a
// text of another shape or with a field out of its range.
inline std::optional<int64_t> ReadShape(std::string_view text) {
  if (text.size() != 33 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.' || text[30] != ':' ||
      (text[27] != '+' && text[27] != '-')) {
    return std::nullopt;
  }
  unsigned notDigit = 0;
  const auto number = [&](std::size_t at, std::size_t count) {
    int64_t value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      notDigit |= static_cast<unsigned>(digit > 9);
      value = value * 10 + digit;
    }
    return value;
  };
  const int64_t year = number(0, 4);
  const int64_t month = number(5, 2);
  const int64_t day = number(8, 2);
  const int64_t hour = number(11, 2);
  const int64_t minute = number(14, 2);
  const int64_t second = number(17, 2);
  const int64_t fraction = number(20, 7);
  const int64_t offsetHours = number(28, 2);
  const int64_t offsetMinutes = number(31, 2);
  static constexpr int64_t daysBefore[13] = {0,   31,  59,  90,  120, 151, 181,
                                             212, 243, 273, 304, 334, 365};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (notDigit != 0 || year < 1 || month < 1 || month > 12 || day < 1 ||
      day > daysBefore[month] - daysBefore[month - 1] + (month == 2 && leap) || hour > 23 ||
      minute > 59 || second > 59 || offsetHours > 14 || offsetMinutes > 59) {
    return std::nullopt;
  }
  const int64_t past = year - 1;
  const int64_t days = past * 365 + past / 4 - past / 100 + past / 400 + daysBefore[month - 1] +
                       (month > 2 && leap) + day - 1;
  const int64_t offset = (offsetHours * 60 + offsetMinutes) * TimeSpan::TicksPerMinute;
  return days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
         minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction -
         (text[27] == '-' ? -offset : offset);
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
