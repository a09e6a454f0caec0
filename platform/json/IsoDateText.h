#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace platform::json {

// A clock time read from "yyyy-MM-dd[(T| )HH:mm[:ss[.f-fffffff]]][Z|±hh:mm|±hhmm]".
struct IsoDateTime {
  int64_t ClockTicks = 0;
  // None when the text names no zone.
  std::optional<core::TimeSpan> Offset;
};

std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text);

// "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm"
std::string FormatIsoDateTime(int64_t clockTicks, core::TimeSpan offset);

}  // namespace platform::json
