/*
 * Parses text by the configured format and yields a UTC date; without a format nothing parses.
 */
#include "platform/ios/common/DateFormatter.h"

#include "platform/core/Culture.h"
#include "platform/core/DateTimeFormat.h"

namespace platform::ios {

std::optional<core::DateTime> DateFormatter::DateFromString(std::string_view text) const {
  if (format_.empty()) return std::nullopt;
  const std::optional<core::DateTime> date =
      core::ParseExact(text, format_, core::Culture::Invariant());
  if (!date) return std::nullopt;
  if (date->Kind() == core::DateTimeKind::Utc) return date;
  // Only the kind is relabelled; the clock reading stays as parsed.
  return core::DateTime::SpecifyKind(*date, core::DateTimeKind::Utc);
}

}  // namespace platform::ios
