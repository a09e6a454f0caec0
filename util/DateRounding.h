#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace velkaro {

// The start of the interval of length interval that holds time, counted from the calendar's first
// tick, with time's kind. DivideByZeroError for an interval of zero ticks.
platform::core::DateTime FloorToInterval(const platform::core::DateTime& time,
                                         const platform::core::TimeSpan& interval);
// The middle of that interval (half an interval, truncated to the tick, after its start).
platform::core::DateTime MiddleOfInterval(const platform::core::DateTime& time,
                                          const platform::core::TimeSpan& interval);

}  // namespace velkaro
