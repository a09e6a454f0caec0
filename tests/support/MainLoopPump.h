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
// Pumps the main loop until the condition (when given) holds, no thread pool has work and
// nothing is queued, all seen so some milliseconds in a row: work ending on a pool posts its last
// step to the loop, and on a busy machine its thread may pause in between. Fails the test when
// that does not come within the limit. A fixture ends so the work its test started, so that what
// that work logs or raises late reaches the test and not the next one.
void PumpUntilQuiet(const std::function<bool()>& condition = nullptr,
                    std::chrono::milliseconds limit = std::chrono::seconds(20));

}  // namespace velkaro::testing
