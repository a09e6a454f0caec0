/*
 * Checks StepTimer's marks, its running and stopped states, and the text it makes of them. A
 * TimeOverride comes first in each test, so StartNew measures on a fake clock and the expected
 * milliseconds are exact. The tests then advance that clock between calls, which makes each mark
 * the sum of the advances before it.
 */
#include "platform/core/StepTimer.h"

#include <gtest/gtest.h>

#include "tests/platform/core/TimeTestSupport.h"

namespace platform::core {
namespace {

using testing::TimeOverride;

TEST(StepTimerTest, MarksRecordTimeSinceStartAndTheTextShowsEachStep) {
  TimeOverride time;
  StepTimer timer = StepTimer::StartNew();
  time.Clock().Advance(TimeSpan::FromMilliseconds(1));
  timer.AddMark("hooks");
  time.Clock().Advance(TimeSpan::FromMilliseconds(2.5));
  timer.AddMark("registrations");
  time.Clock().Advance(TimeSpan::FromMilliseconds(0.3));
  timer.Stop();
  // The watch has stopped, so these 100 ms must not reach the total: 1 + 2.5 + 0.3 = 3.8 ms.
  time.Clock().Advance(TimeSpan::FromMilliseconds(100));

  ASSERT_EQ(timer.Marks().size(), 2u);
  EXPECT_EQ(timer.Marks()[1].Name, "registrations");
  EXPECT_EQ(timer.Marks()[1].Elapsed, TimeSpan::FromMilliseconds(3.5));
  EXPECT_EQ(timer.ResultText(),
            "hooks 1.0 ms (+1.0 ms), registrations 3.5 ms (+2.5 ms); total 3.8 ms");
}

TEST(StepTimerTest, WithoutMarksTheTextIsTheTotal) {
  TimeOverride time;
  StepTimer timer = StepTimer::StartNew();
  time.Clock().Advance(TimeSpan::FromMilliseconds(2));
  EXPECT_EQ(timer.ResultText(), "total 2.0 ms");
}

TEST(StepTimerTest, ResetStopsAndZeroesTheWatchAndMarksCanBeReplaced) {
  TimeOverride time;
  StepTimer timer = StepTimer::StartNew();
  time.Clock().Advance(TimeSpan::FromMilliseconds(12.9));
  timer.AddMark("load");
  // 12.9 ms is cut to 12, not rounded to 13.
  EXPECT_EQ(timer.ElapsedMilliseconds(), 12);
  timer.Reset();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.Elapsed(), TimeSpan());
  time.Clock().Advance(TimeSpan::FromMilliseconds(5));
  EXPECT_EQ(timer.ElapsedMilliseconds(), 0);
  // Reset clears the elapsed time but keeps the mark added before it.
  EXPECT_EQ(timer.Marks().size(), 1u);
  // The total comes from the watch, which stands at zero, and not from the last mark.
  timer.SetMarks({{"first", TimeSpan::FromSeconds(1)}, {"second", TimeSpan::FromSeconds(2)}});
  ASSERT_EQ(timer.Marks().size(), 2u);
  EXPECT_EQ(timer.Marks()[1].Name, "second");
  EXPECT_EQ(timer.ResultText(),
            "first 1000.0 ms (+1000.0 ms), second 2000.0 ms (+1000.0 ms); total 0.0 ms");
}

}  // namespace
}  // namespace platform::core
