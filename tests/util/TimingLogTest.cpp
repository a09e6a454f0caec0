/*
 * Drives a stopwatch with named marks through an overridden clock, so that elapsed times are exact
 * numbers and no test has to sleep. The writer is checked separately with marks set by hand.
 */
#include "util/TimingLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

using platform::core::TimeSpan;
using platform::core::testing::TimeOverride;

TEST(TimingLogTest, MarksInOrderAndResetStopsAndZeroes) {
  TimeOverride time;
  TimingLog created;
  // The clock moves while the log has not been started, so this second must not be counted.
  time.Clock().Advance(TimeSpan::FromSeconds(1));
  EXPECT_FALSE(created.IsRunning());
  EXPECT_EQ(created.Elapsed(), TimeSpan());

  TimingLog log = TimingLog::StartNew();
  time.Clock().Advance(TimeSpan::FromMilliseconds(40));
  log.Mark("A");
  log.Mark("B");
  time.Clock().Advance(TimeSpan::FromMilliseconds(2.5));
  ASSERT_EQ(log.Marks().size(), 2u);
  EXPECT_EQ(log.Marks()[0].Name, "A");
  EXPECT_EQ(log.Marks()[1].Name, "B");
  // The clock stands still between the two marks, so both may carry 40 ms; equality has to be
  // allowed.
  EXPECT_LE(log.Marks()[0].Elapsed, log.Marks()[1].Elapsed);
  EXPECT_EQ(log.ElapsedMilliseconds(), 42);
  log.Reset();
  EXPECT_EQ(log.Elapsed(), TimeSpan());
  EXPECT_FALSE(log.IsRunning());
}

TEST(TimingLogTest, WritesTheHeaderThenOneAlignedLinePerMark) {
  TimingLog log;
  log.SetMarks(
      {{"Load", TimeSpan::FromMilliseconds(200)}, {"Render", TimeSpan::FromMilliseconds(500)}});
  std::vector<std::string> lines;
  WriteTimingLog([&](std::string_view line) { lines.emplace_back(line); }, log);
  // The first time is the step since the previous mark, the second the total: Render shows 500 -
  // 200 = 300 ms, then 500 ms. Names are padded to the longest one.
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(TimingLog::TimingHeaderText),
                                             "Load   00:00:00.2000000 00:00:00.2000000",
                                             "Render 00:00:00.3000000 00:00:00.5000000"}));
}

TEST(TimingLogTest, WithoutMarksOnlyTheHeaderIsWritten) {
  std::vector<std::string> lines;
  WriteTimingLog([&](std::string_view line) { lines.emplace_back(line); }, TimingLog());
  EXPECT_EQ(lines, std::vector<std::string>{std::string(TimingLog::TimingHeaderText)});
}

}  // namespace
}  // namespace velkaro
