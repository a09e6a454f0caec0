/*
 * Drives delays and timers by a virtual clock, so that seconds pass without anyone waiting for
 * them. The fixture puts the clock in place before each test body, and the tests move time with
 * MainLoop::RunFor or VirtualClock::Advance, which fire what falls due on the way. The last test
 * uses no fixture and checks the scheduler against real time.
 */
#include "platform/async/VirtualClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/Delay.h"
#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/TimerScheduler.h"
#include "platform/async/Wait.h"
#include "platform/core/Stopwatch.h"

namespace platform::async {
namespace {

using core::TimeSpan;

// The test's log outlives the task.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
Task<> RetryTwice(std::vector<std::string>& log) {
  for (int attempt = 1; attempt <= 2; ++attempt) {
    log.push_back("attempt " + std::to_string(attempt));
    co_await Delay(TimeSpan::FromSeconds(1.0));
  }
  log.push_back("done");
}

class VirtualClockTest : public testing::Test {
 protected:
  void TearDown() override {
    // Work left on the loop runs while the virtual clock is still in place; only then is the clock
    // taken out.
    MainLoop::Instance().RunUntilIdle();
    core::SetCurrentClock(nullptr);
  }
  std::shared_ptr<VirtualClock> clock = VirtualClock::Install();
};

TEST_F(VirtualClockTest, DelaysCompleteOnlyWhenVirtualTimeReachesThem) {
  std::vector<std::string> log;
  const Task<> retrying = RetryTwice(log);
  MainLoop& loop = MainLoop::Instance();

  // This stops 1 ms short of the first delay. The next millisecond reaches exactly 1 s and starts
  // the second attempt, whose delay ends at 2 s, well inside the last 5 s.
  loop.RunFor(TimeSpan::FromMilliseconds(999));
  EXPECT_EQ(log, std::vector<std::string>{"attempt 1"});
  loop.RunFor(TimeSpan::FromMilliseconds(1));
  EXPECT_EQ(log, (std::vector<std::string>{"attempt 1", "attempt 2"}));
  loop.RunFor(TimeSpan::FromSeconds(5.0));
  EXPECT_TRUE(retrying.IsCompletedSuccessfully());
  EXPECT_EQ(log.back(), "done");
}

TEST_F(VirtualClockTest, AdvancingRunsTimersInDueOrderAndMovesWallAndMonotonicTime) {
  std::vector<TimeSpan> firedAt;
  auto& timers = TimerScheduler::Shared();
  // Scheduled out of order, with two due at the same time. Advancing by 2.5 s fires those at 1, 1
  // and 2 s; the one at 3 s stays, 0.5 s away.
  for (const double seconds : {3.0, 1.0, 2.0, 1.0}) {
    // Records the clock as the callback sees it: it must show the timer's own due time, not the
    // 2.5 s at which the advance ends.
    timers.Schedule(TimeSpan::FromSeconds(seconds), [&] { firedAt.push_back(clock->Monotonic()); });
  }
  const TimerHandle cancelled =
      timers.Schedule(TimeSpan::FromSeconds(1.5), [] { ADD_FAILURE() << "cancelled timer ran"; });
  cancelled.Cancel();
  const int64_t wallBefore = clock->UtcNowTicks();
  const core::Stopwatch watch = core::Stopwatch::StartNew();

  clock->Advance(TimeSpan::FromSeconds(2.5));
  EXPECT_EQ(firedAt, (std::vector<TimeSpan>{TimeSpan::FromSeconds(1.0), TimeSpan::FromSeconds(1.0),
                                            TimeSpan::FromSeconds(2.0)}));
  EXPECT_EQ(clock->UtcNowTicks() - wallBefore, TimeSpan::FromSeconds(2.5).Ticks());
  EXPECT_EQ(watch.Elapsed(), TimeSpan::FromSeconds(2.5));
  EXPECT_EQ(clock->NextDueIn(), TimeSpan::FromSeconds(0.5));
}

TEST_F(VirtualClockTest, ZeroDelayIsCompleteAndNegativeIsRejected) {
  EXPECT_TRUE(Delay(TimeSpan::Zero()).IsCompletedSuccessfully());
  EXPECT_THROW(Delay(TimeSpan::FromMilliseconds(-1)), core::ArgumentOutOfRangeError);
}

TEST(TimerSchedulerTest, RunsOnItsOwnThreadInRealTime) {
  TaskCompletionSource<std::thread::id> fired;
  TimerScheduler::Shared().Schedule(TimeSpan::FromMilliseconds(1), [fired]() mutable {
    fired.SetResult(std::this_thread::get_id());
  });
  EXPECT_NE(Wait(fired.GetTask()), std::this_thread::get_id());
  EXPECT_NO_THROW(Wait(Delay(TimeSpan::FromMilliseconds(1))));
}

}  // namespace
}  // namespace platform::async
