/*
 * Turns a window of local times into UTC hours by placing both times on today's date, so today's
 * offset from UTC applies.
 */
#include "server/LegacyWindowHours.h"

#include <cstdint>

#include "platform/core/DateTime.h"

namespace velkaro {

using platform::core::DateTime;

namespace {

// The hour is not padded: six o'clock gives "6", not "06".
std::string UtcHourText(DateTime local) { return std::to_string(local.ToUniversalTime().Hour()); }

}  // namespace

LegacyWindowHours ToUtcWindowHours(platform::core::TimeSpan start, platform::core::TimeSpan end) {
  const DateTime today = DateTime::Today();
  DateTime last = today + end;
  // Seconds are cut off before the test, so 07:00:30 also counts as a whole hour and becomes
  // 06:59:30.
  if (static_cast<int64_t>(end.TotalMinutes()) % 60 == 0) last = last.AddMinutes(-1);
  return LegacyWindowHours{UtcHourText(today + start), UtcHourText(last)};
}

}  // namespace velkaro
