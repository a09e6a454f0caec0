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

  bool operator==(const IsoDateTime&) const = default;
};

// Any of the forms above. The server's form, nearly every date read, is read at its fixed places;
// every other text, and one of that form with a part out of range, part by part.
std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text);

// Any of the forms above, read part by part.
std::optional<IsoDateTime> ParseIsoDateTimeAnyForm(std::string_view text);

// Only the server's form "yyyy-MM-ddTHH:mm:ss.fffffff±hh:mm", read at its fixed places; none for
// any other text and for a part out of range, so that the reading part by part decides those.
std::optional<IsoDateTime> ParseServerIsoDateTime(std::string_view text);

// "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm"
std::string FormatIsoDateTime(int64_t clockTicks, core::TimeSpan offset);

}  // namespace platform::json
