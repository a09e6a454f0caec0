#pragma once

#include <optional>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace platform::json {

// Reads the default text form "[-][d.]hh:mm:ss[.fffffff]" that TimeSpan::ToString writes.
std::optional<core::TimeSpan> ParseTimeSpan(std::string_view text);

}  // namespace platform::json
