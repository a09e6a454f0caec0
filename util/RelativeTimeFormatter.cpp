/*
 * Takes the distance between the moments in ticks and tests it against falling thresholds, so the
 * first one exceeded picks both the text and the divisor of the count.
 */
#include "util/RelativeTimeFormatter.h"

#include <cstdint>
#include <optional>

#include "platform/core/Format.h"
#include "platform/core/TimeSpan.h"
#include "resources/TextResourceSet3.h"

namespace velkaro {

using platform::core::TimeSpan;

namespace {

// An absent format counts as an empty one.
std::string Elapsed(const std::optional<std::string>& format, int64_t count) {
  return platform::core::Format(format.value_or(""), {count});
}

}  // namespace

std::string RelativeTimeFormatter(const platform::core::DateTime& a,
                                  const platform::core::DateTime& b) {
  // Whole ticks keep the boundaries exact: 30 days are not more than 30 days.
  const int64_t ticks = a.Ticks() > b.Ticks() ? a.Ticks() - b.Ticks() : b.Ticks() - a.Ticks();
  if (ticks > 30 * TimeSpan::TicksPerDay) {
    // One tick over 30 days gives 30 / 30 = 1 month; 65 days give 2.
    return Elapsed(TextResourceSet3::ElapsedMonthsText(), ticks / TimeSpan::TicksPerDay / 30);
  }
  // Exactly 24 hours fail this test and show as 24 hours; one tick more shows as 1 day.
  if (ticks > 24 * TimeSpan::TicksPerHour) {
    return Elapsed(TextResourceSet3::ElapsedDaysText(), ticks / TimeSpan::TicksPerDay);
  }
  if (ticks > 60 * TimeSpan::TicksPerMinute) {
    return Elapsed(TextResourceSet3::ElapsedHoursText(), ticks / TimeSpan::TicksPerHour);
  }
  if (ticks > 60 * TimeSpan::TicksPerSecond) {
    return Elapsed(TextResourceSet3::ElapsedMinutesText(), ticks / TimeSpan::TicksPerMinute);
  }
  return Elapsed(TextResourceSet3::ElapsedSecondsText(), ticks / TimeSpan::TicksPerSecond % 60);
}

}  // namespace velkaro
