/*
 * Checks how Stopwatch adds up intervals over Start, Stop, Reset and Restart. Apart from the
 * new-watch test, each test installs a TimeOverride before it starts a watch and moves the fake
 * clock by hand, so elapsed times compare exactly. The last test swaps the installed clock while a
 * watch is running.
 */
#include "platform/core/Stopwatch.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/core/TimeTestSupport.h"

namespace platform::core {
namespace {

using testing::FakeClock;
using testing::TimeOverride;

TimeSpan Ms(double milliseconds) { return TimeSpan::FromMilliseconds(milliseconds); }

TEST(StopwatchTest, NewWatchIsStoppedAtZero) {
  const Stopwatch watch;
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.Elapsed(), TimeSpan::Zero());
  EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
}

TEST(StopwatchTest, AccumulatesOverStartStopPairs) {
  TimeOverride time;
  Stopwatch watch = Stopwatch::StartNew();
  EXPECT_TRUE(watch.IsRunning());
  time.Clock().Advance(Ms(100));
  EXPECT_EQ(watch.Elapsed(), Ms(100));
  watch.Stop();
  // A second Stop must change nothing: the 100 ms stay as they were.
  watch.Stop();
  time.Clock().Advance(Ms(1000));
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.Elapsed(), Ms(100));

  watch.Start();
  time.Clock().Advance(Ms(30));
  // Start on a running watch must not begin the interval anew, or the 30 ms before it would be
  // lost: 100 + 30 + 20 = 150.
  watch.Start();
  time.Clock().Advance(Ms(20));
  EXPECT_EQ(watch.Elapsed(), Ms(150));
  EXPECT_EQ(watch.ElapsedMilliseconds(), 150);
}

TEST(StopwatchTest, ResetAndRestartClear) {
  TimeOverride time;
  Stopwatch watch = Stopwatch::StartNew();
  time.Clock().Advance(Ms(40));
  watch.Reset();
  EXPECT_FALSE(watch.IsRunning());
  time.Clock().Advance(Ms(40));
  EXPECT_EQ(watch.Elapsed(), TimeSpan::Zero());

  watch.Start();
  time.Clock().Advance(Ms(40));
  watch.Restart();
  EXPECT_TRUE(watch.IsRunning());
  time.Clock().Advance(Ms(5));
  EXPECT_EQ(watch.Elapsed(), Ms(5));
}

TEST(StopwatchTest, WholeMillisecondsTruncate) {
  TimeOverride time;
  Stopwatch watch = Stopwatch::StartNew();
  // A tick is 100 ns, so 19,999 ticks are 1.9999 ms, which truncates to 1.
  time.Clock().Advance(TimeSpan(19'999));
  EXPECT_EQ(watch.ElapsedMilliseconds(), 1);
}

// A running interval is measured on the clock it started on, even when another one is installed.
TEST(StopwatchTest, RunningIntervalKeepsItsClock) {
  TimeOverride time;
  Stopwatch watch = Stopwatch::StartNew();
  time.Clock().Advance(Ms(10));
  auto other = std::make_shared<FakeClock>();
  // Advance moves the monotonic time too, so a Stop that read this clock would be off by about
  // three days.
  other->Advance(TimeSpan::FromDays(3));
  SetCurrentClock(other);
  time.Clock().Advance(Ms(10));
  watch.Stop();
  EXPECT_EQ(watch.Elapsed(), Ms(20));
}

}  // namespace
}  // namespace platform::core
