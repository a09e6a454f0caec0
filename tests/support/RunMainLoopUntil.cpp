/*
 * Runs main loop work in batches until a condition holds, with a limit of twenty seconds.
 */
#include "tests/support/RunMainLoopUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/async/MainLoop.h"

namespace velkaro::testing {

void RunMainLoopUntil(const std::function<bool()>& condition) {
  auto& loop = platform::async::MainLoop::Instance();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    // Each pass empties the queue before the condition is checked again, and sleeps only if
    // nothing ran.
    if (loop.RunUntilIdle() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the condition did not come to hold";
      return;
    }
  }
  loop.RunUntilIdle();
}

}  // namespace velkaro::testing
