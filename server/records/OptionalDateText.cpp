/*
 * Formats a date with the "d" pattern, giving an empty string when there is none.
 */
#include "server/records/OptionalDateText.h"

#include "platform/core/DateTimeFormat.h"

namespace velkaro {

std::string OptionalDateText(const std::optional<platform::core::DateTime>& date) {
  if (!date) return {};
  return platform::core::FormatDateTime(*date, "d");
}

}  // namespace velkaro
