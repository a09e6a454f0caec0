/*
 * Runs shell scripts through ChildProcess and checks reading by line, waiting, stopping, a failed
 * start and the clean-up done with the object. Each script prints a line once its trap is set, and
 * the test reads that line before it signals or destroys the child, so no signal can come ahead of
 * the trap.
 */
#include "platform/ios/common/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/core/Error.h"

namespace platform::ios {
namespace {

const core::TimeSpan kPatience = core::TimeSpan::FromSeconds(10);

TEST(ChildProcessTest, AStartedProgramIsReadLineByLineAndStoppedWithTerm) {
  ChildProcess child("/bin/sh", {"-c",
                                 "trap 'echo stopping; exit 3' TERM; echo first; printf 'sec'; "
                                 "sleep 0.1; echo ond; while true; do sleep 0.02; done"});
  EXPECT_EQ(child.ReadLine(kPatience), "first");
  EXPECT_EQ(child.ReadLine(kPatience), "second");
  // Nothing more comes while it waits.
  EXPECT_EQ(child.ReadLine(core::TimeSpan::FromMilliseconds(50)), std::nullopt);
  EXPECT_FALSE(child.HasEnded());
  EXPECT_EQ(child.Wait(core::TimeSpan::FromMilliseconds(20)), std::nullopt);

  child.Terminate();
  EXPECT_EQ(child.ReadLine(kPatience), "stopping");
  EXPECT_EQ(child.Wait(kPatience), 3);
  EXPECT_TRUE(child.HasEnded());
  EXPECT_EQ(child.ReadLine(kPatience), std::nullopt);
}

TEST(ChildProcessTest, AProgramThatCannotStartIsAnError) {
  EXPECT_THROW(ChildProcess("/nonexistent/program", {}), core::PlatformError);
}

TEST(ChildProcessTest, AProgramLeftRunningIsEndedWithItsObject) {
  pid_t pid = 0;
  {
    // The script ignores TERM, so that signal alone would leave it running.
    ChildProcess child("/bin/sh", {"-c", "trap '' TERM; echo up; while true; do sleep 1; done"});
    ASSERT_EQ(child.ReadLine(kPatience), "up");
    pid = child.Pid();
  }
  // Reaped: the id no longer names a process of ours.
  EXPECT_EQ(::kill(pid, 0), -1);
}

}  // namespace
}  // namespace platform::ios
