#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/async/MainLoop.h"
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

// A reply's continuation already queued when the end begins runs only after the steps have ended
// what waits for a server or the user; from then on no timer fires, and a step registered later
// (a worker made during the end) runs at the end itself.
TEST(ProcessEndTest, TheBeginEndsWhatWaitsBeforeAnythingElseRuns) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> stepped{false};
        std::atomic<bool> queuedAfterStep{false};
        std::atomic<bool> fired{false};
        std::atomic<bool> lateStep{false};
        MainLoop::Instance().Post([&] { queuedAfterStep = stepped.load(); });
        TimerScheduler::Shared().Schedule(core::TimeSpan::FromMilliseconds(200),
                                          [&fired] { fired = true; });
        ProcessEnd::AtEnd([&stepped] { stepped = true; });
        const bool begunBefore = ProcessEnd::HasBegun();
        const bool settled = ProcessEnd::Begin(core::TimeSpan::FromSeconds(10));
        ProcessEnd::AtEnd([&lateStep] { lateStep = true; });
        const bool lateBeforeEnd = lateStep;
        const bool ended = ProcessEnd::End(core::TimeSpan::FromSeconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        std::fprintf(stderr, "begun %d%d settled %d first %d late %d%d ended %d timer %d\n",
                     begunBefore ? 1 : 0, ProcessEnd::HasBegun() ? 1 : 0, settled ? 1 : 0,
                     queuedAfterStep ? 1 : 0, lateBeforeEnd ? 1 : 0, lateStep ? 1 : 0,
                     ended ? 1 : 0, fired ? 1 : 0);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "begun 01 settled 1 first 1 late 01 ended 1 timer 0");
}

}  // namespace
}  // namespace platform::async
