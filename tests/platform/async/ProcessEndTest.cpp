#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/async/ProcessEnd.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/TimerScheduler.h"

namespace platform::async {
namespace {

// The end stops the pools for good, so it runs in a child process of its own.
TEST(ProcessEndTest, TheWorkInFlightFinishesAndNothingRunsAfterTheEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> running{false};
        std::atomic<bool> finished{false};
        std::atomic<bool> fired{false};
        std::atomic<bool> afterStep{false};
        std::atomic<bool> late{false};
        ThreadPool::Shared().Post([&] {
          running = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          finished = true;
        });
        while (!running) std::this_thread::yield();
        // A step's work still runs: the pools stop only after it.
        ProcessEnd::AtEnd([&afterStep] { ThreadPool::Shared().Post([&] { afterStep = true; }); });
        const bool ended = ProcessEnd::End(core::TimeSpan::FromSeconds(10));
        ThreadPool::Shared().Post([&late] { late = true; });
        TimerScheduler::Shared().Schedule(core::TimeSpan::FromMilliseconds(10),
                                          [&fired] { fired = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::fprintf(stderr, "ended %d finished %d step %d timer %d late %d\n", ended ? 1 : 0,
                     finished ? 1 : 0, afterStep ? 1 : 0, fired ? 1 : 0, late ? 1 : 0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "ended 1 finished 1 step 1 timer 0 late 0");
}

}  // namespace
}  // namespace platform::async
