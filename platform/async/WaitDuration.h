#pragma once

#include <chrono>

#include "platform/core/TimeSpan.h"

namespace platform::async {

// A span to wait for as a standard duration: none when negative, and capped at a century, which
// is "never" here, so the conversion to nanoseconds cannot overflow.
std::chrono::nanoseconds WaitDuration(core::TimeSpan span);

}  // namespace platform::async
