#pragma once

#include "platform/async/Task.h"
#include "platform/core/TimeSpan.h"

namespace platform::async {

// A task that completes once the duration has passed on the current clock; zero completes at
// once, a negative duration is an ArgumentOutOfRangeError. In real time the task completes on a
// pool thread, keeping continuations off the timer thread; under a VirtualClock it completes on
// the thread that advances the clock.
Task<> Delay(core::TimeSpan duration);

}  // namespace platform::async
