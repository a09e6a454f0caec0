#pragma once

#include <chrono>
#include <functional>

namespace velkaro::testing {

// Pumps the main loop until the condition holds, also through work that other threads post
// meanwhile, then runs what is still queued; false when the condition does not hold in time.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
// The same with a longer limit, failing the test when the condition does not come to hold.
void RunMainLoopUntil(const std::function<bool()>& condition);

}  // namespace velkaro::testing
