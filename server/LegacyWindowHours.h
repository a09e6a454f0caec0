#pragma once

#include <string>

#include "platform/core/TimeSpan.h"

namespace velkaro {

// The daily window of the earlier notification settings as hours of UTC, in decimal text.
struct LegacyWindowHours {
  std::string Start;
  std::string End;
};

// The window from start to end, both times of today's local day. The end hour is inclusive, so
// an end on a whole hour is taken one minute earlier: 07:00 gives the hour of 06:59.
LegacyWindowHours ToUtcWindowHours(platform::core::TimeSpan start, platform::core::TimeSpan end);

}  // namespace velkaro
