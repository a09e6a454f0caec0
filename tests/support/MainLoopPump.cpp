#include "tests/support/MainLoopPump.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/async/MainLoop.h"

namespace velkaro::testing {

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto& loop = platform::async::MainLoop::Instance();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!loop.RunOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  loop.RunUntilIdle();
  return true;
}

void RunMainLoopUntil(const std::function<bool()>& condition) {
  if (!PumpUntil(condition, std::chrono::seconds(20))) {
    ADD_FAILURE() << "the condition did not come to hold";
  }
}

}  // namespace velkaro::testing
