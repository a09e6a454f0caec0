#pragma once

#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace velkaro {

// How an optional date shows in detail rows and summaries: the short date of the current
// culture, empty without a date.
std::string OptionalDateText(const std::optional<platform::core::DateTime>& date);

}  // namespace velkaro
