#pragma once

#include <string>

#include "platform/core/DateTime.h"

namespace velkaro {

// The time between two moments, in either order, in the largest unit that it exceeds: months
// (of 30 days) beyond 30 days, days beyond 24 hours, hours beyond 60 minutes, minutes beyond 60
// seconds, else the seconds. Counts are whole, truncated; kinds are ignored.
std::string RelativeTimeFormatter(const platform::core::DateTime& a,
                                  const platform::core::DateTime& b);

}  // namespace velkaro
