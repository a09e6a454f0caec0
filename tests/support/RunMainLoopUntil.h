#pragma once

#include <functional>

namespace velkaro::testing {

// Pumps the main loop until the condition holds, sleeping briefly while the pool works; fails
// the test when that takes more than a few seconds.
void RunMainLoopUntil(const std::function<bool()>& condition);

}  // namespace velkaro::testing
