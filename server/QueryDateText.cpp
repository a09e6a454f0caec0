/*
 * Writes dates as query text and reads them back, with one pattern and the invariant culture for
 * both directions.
 */
#include "server/QueryDateText.h"

#include "platform/core/Culture.h"
#include "platform/core/DateTimeFormat.h"

namespace velkaro {

using platform::core::DateTime;
using platform::core::DateTimeKind;

// Local 14:30 at UTC+2 becomes 12:30:00.0000000Z; an unspecified 14:30 stays 14:30.
std::string QueryDateText(DateTime value) {
  const DateTime universal = value.Kind() == DateTimeKind::Local
                                 ? value.ToUniversalTime()
                                 : DateTime::SpecifyKind(value, DateTimeKind::Utc);
  return platform::core::FormatDateTime(universal, QueryDatePattern,
                                        platform::core::Culture::Invariant());
}

std::optional<DateTime> ParseQueryDateText(std::string_view text) {
  const auto parsed =
      platform::core::ParseExact(text, QueryDatePattern, platform::core::Culture::Invariant());
  if (!parsed) return std::nullopt;
  // The pattern's Z is a quoted literal and sets no kind, so the kind is set here.
  return DateTime::SpecifyKind(*parsed, DateTimeKind::Utc);
}

}  // namespace velkaro
