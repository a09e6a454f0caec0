/*
 * Converts between ISO date text and clock ticks with an optional offset. Parsing first tries the
 * one fixed layout, checking separators and reading digits at known indexes; if that gives none, a
 * cursor reads the text part by part and accepts the shorter forms. Both ways apply the same
 * ranges, so a text of the fixed layout gets the same answer from either. Formatting writes that
 * same fixed layout.
 */
#include "platform/json/IsoDateText.h"

#include <array>
#include <cstdio>

#include "platform/core/DateTime.h"

namespace platform::json {
namespace {

// A cursor over the text. A failed Digits or Fraction may already have moved it, so callers give
// up on failure rather than try another form.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  std::optional<char> Peek() const {
    return AtEnd() ? std::nullopt : std::optional<char>(text_[pos_]);
  }
  // Exactly `count` digits.
  std::optional<int> Digits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      if (AtEnd() || text_[pos_] < '0' || text_[pos_] > '9') return {};
      value = value * 10 + (text_[pos_++] - '0');
    }
    return value;
  }
  // One to seven fraction digits as ticks.
  std::optional<int64_t> Fraction() {
    int64_t ticks = 0;
    int count = 0;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9' && count < 7) {
      ticks = ticks * 10 + (text_[pos_++] - '0');
      ++count;
    }
    // An eighth digit is refused rather than cut off, and so is a point with no digit after it.
    if (count == 0 || (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9')) return {};
    // Pads to seven places, as a tick is a ten-millionth of a second: "5" becomes 5000000.
    for (; count < 7; ++count) ticks *= 10;
    return ticks;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::optional<core::TimeSpan> ReadOffset(Reader& reader) {
  if (reader.Take('Z')) return core::TimeSpan();
  const auto sign = reader.Peek();
  // Also returns at the end of the text, as an empty optional differs from both signs.
  if (sign != '+' && sign != '-') return {};
  reader.Take(*sign);
  const auto hours = reader.Digits(2);
  if (!hours) return {};
  // The colon may be missing: "+05:30" and "+0530" give the same offset.
  reader.Take(':');
  const auto minutes = reader.Digits(2);
  if (!minutes || *hours > 14 || *minutes > 59) return {};
  const core::TimeSpan offset(0, *hours, *minutes, 0);
  return sign == '-' ? -offset : offset;
}

// "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm"
constexpr std::size_t kServerFormLength = 33;

// The number the digits at [at, at + count) make; -1 when one of them is no digit.
// Days since 0001-01-01 of a date whose month is 1 to 12 and day within the month: the same
// count as the date-time's own, taken here so that the fixed form makes no checked date.
int64_t DaysOfDate(int year, int month, int day, bool leap) {
  // Days before each month in a common year; the leap day is added from March on.
  static constexpr std::array<int, 12> kDaysBefore{0,   31,  59,  90,  120, 151,
                                                   181, 212, 243, 273, 304, 334};
  // Whole years before this one, with their leap days. For 2024-03-01 past is 2023: 738395 + 505 -
  // 20 + 5 = 738885, then 59 + 1 + 0 gives 738945.
  const int64_t past = year - 1;
  return past * 365 + past / 4 - past / 100 + past / 400 +
         kDaysBefore[static_cast<std::size_t>(month - 1)] + (month > 2 && leap ? 1 : 0) + day - 1;
}

int64_t DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int64_t value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // Characters below '0' wrap round to large unsigned values, so one comparison refuses both
    // sides.
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text) {
  if (auto parsed = ParseServerIsoDateTime(text)) return parsed;
  return ParseIsoDateTimeAnyForm(text);
}

std::optional<IsoDateTime> ParseServerIsoDateTime(std::string_view text) {
  // The length is tested first, which keeps the fixed indexes below within the text.
  if (text.size() != kServerFormLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':' || text[19] != '.' ||
      (text[27] != '+' && text[27] != '-') || text[30] != ':') {
    return {};
  }
  const auto year = static_cast<int>(DigitsAt(text, 0, 4));
  const auto month = static_cast<int>(DigitsAt(text, 5, 2));
  const int64_t day = DigitsAt(text, 8, 2);
  const int64_t hour = DigitsAt(text, 11, 2);
  const int64_t minute = DigitsAt(text, 14, 2);
  const int64_t second = DigitsAt(text, 17, 2);
  const int64_t fraction = DigitsAt(text, 20, 7);
  const int64_t offsetHours = DigitsAt(text, 28, 2);
  const int64_t offsetMinutes = DigitsAt(text, 31, 2);
  static constexpr std::array<int, 12> kDaysIn{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be in range before it indexes kDaysIn. A -1 from DigitsAt fails these lower
  // bounds too.
  if (year < 1 || month < 1 || month > 12 || day < 1) return {};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDaysIn[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      fraction < 0 || offsetHours < 0 || offsetHours > 14 || offsetMinutes < 0 ||
      offsetMinutes > 59) {
    return {};
  }
  const int64_t offset =
      offsetHours * core::TimeSpan::TicksPerHour + offsetMinutes * core::TimeSpan::TicksPerMinute;
  // ClockTicks is the clock time as written; the offset is kept beside it and not subtracted.
  return IsoDateTime{
      DaysOfDate(year, month, static_cast<int>(day), leap) * core::TimeSpan::TicksPerDay +
          hour * core::TimeSpan::TicksPerHour + minute * core::TimeSpan::TicksPerMinute +
          second * core::TimeSpan::TicksPerSecond + fraction,
      core::TimeSpan(text[27] == '-' ? -offset : offset)};
}

std::optional<IsoDateTime> ParseIsoDateTimeAnyForm(std::string_view text) {
  Reader reader(text);
  const auto year = reader.Digits(4);
  if (!year || !reader.Take('-')) return {};
  const auto month = reader.Digits(2);
  if (!month || !reader.Take('-')) return {};
  const auto day = reader.Digits(2);
  if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > core::DateTime::DaysInMonth(*year, *month)) {
    return {};
  }
  // Stays zero, midnight, for a date without a time; a fraction can only follow seconds.
  int64_t timeTicks = 0;
  if (reader.Take('T') || reader.Take(' ')) {
    const auto hour = reader.Digits(2);
    if (!hour || !reader.Take(':')) return {};
    const auto minute = reader.Digits(2);
    if (!minute || *hour > 23 || *minute > 59) return {};
    int second = 0;
    int64_t fraction = 0;
    if (reader.Take(':')) {
      const auto seconds = reader.Digits(2);
      if (!seconds || *seconds > 59) return {};
      second = *seconds;
      if (reader.Take('.')) {
        const auto ticks = reader.Fraction();
        if (!ticks) return {};
        fraction = *ticks;
      }
    }
    timeTicks = core::TimeSpan(0, *hour, *minute, second).Ticks() + fraction;
  }
  IsoDateTime result;
  result.ClockTicks = core::DateTime(*year, *month, *day).Ticks() + timeTicks;
  // Whatever is left must be exactly one zone; with nothing left, Offset stays empty.
  if (!reader.AtEnd()) {
    result.Offset = ReadOffset(reader);
    if (!result.Offset || !reader.AtEnd()) return {};
  }
  return result;
}

std::string FormatIsoDateTime(int64_t clockTicks, core::TimeSpan offset) {
  const core::DateTime clock(clockTicks);
  const int64_t fraction = clockTicks % core::TimeSpan::TicksPerSecond;
  const int64_t offsetMinutes = offset.Ticks() / core::TimeSpan::TicksPerMinute;
  // The sign is written once, so the parts come from the absolute value: -330 minutes gives '-',
  // 330 / 60 = 5 and 330 % 60 = 30, thus "-05:30".
  const int64_t absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02lld:%02lld",
                clock.Year(), clock.Month(), clock.Day(), clock.Hour(), clock.Minute(),
                clock.Second(), static_cast<long long>(fraction), offsetMinutes < 0 ? '-' : '+',
                static_cast<long long>(absMinutes / 60), static_cast<long long>(absMinutes % 60));
  return text;
}

}  // namespace platform::json
