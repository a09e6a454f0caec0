/*
 * Drives the main loop from a test's own thread until a condition holds or time runs out.
 * PumpUntil does the looping, and the other two functions add a test failure to its result.
 */
#include "tests/support/MainLoopPump.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"

namespace velkaro::testing {

namespace {

// The checks, a millisecond apart, that must find everything idle.
constexpr int QuietChecks = 10;

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  auto& loop = platform::async::MainLoop::Instance();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // One item at a time, so the condition is checked again after each; the sleep happens only
    // when nothing was queued.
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

void PumpUntilQuiet(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  int quiet = 0;
  const bool settled = PumpUntil(
      [&] {
        const bool done =
            (!condition || condition()) &&
            platform::async::ThreadPool::WaitUntilAllIdle(platform::core::TimeSpan::Zero());
        // The pools are checked before the loop, so a last step posted by work that just ended is
        // still run and counted here. One busy check after nine quiet ones starts the count again
        // from zero.
        quiet = platform::async::MainLoop::Instance().RunUntilIdle() == 0 && done ? quiet + 1 : 0;
        return quiet == QuietChecks;
      },
      limit);
  if (!settled) ADD_FAILURE() << "the work did not end";
}

}  // namespace velkaro::testing
