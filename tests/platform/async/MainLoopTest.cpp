/*
 * Checks the queue that the main thread pumps: the order of actions, posts from other threads,
 * failing actions and timers. Posting only queues; actions run when the main thread pumps, whether
 * one at a time, until idle, until a task completes or until Quit. The tests share one loop
 * instance, so the fixture drains it and resets the clock after each of them.
 */
#include "platform/async/MainLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/VirtualClock.h"

namespace platform::async {
namespace {

class MainLoopTest : public testing::Test {
 protected:
  void TearDown() override {
    // Runs what a test left behind, so that it neither shows up in the next test's order nor
    // changes its counts.
    loop.RunUntilIdle();
    core::SetCurrentClock(nullptr);
  }
  MainLoop& loop = MainLoop::Instance();
};

TEST_F(MainLoopTest, PostFromTheMainThreadQueuesInsteadOfRunningInline) {
  std::vector<std::string> order;
  loop.Post([&] {
    // Queued while the loop is already running, so it lands behind "second", which was posted
    // before the pump began.
    loop.Post([&] { order.push_back("inner"); });
    order.push_back("outer");
  });
  loop.Post([&] { order.push_back("second"); });
  EXPECT_TRUE(order.empty());

  // The count covers actions added during the pump: two posted above plus the inner one.
  EXPECT_EQ(loop.RunUntilIdle(), 3u);
  EXPECT_EQ(order, (std::vector<std::string>{"outer", "second", "inner"}));
}

TEST_F(MainLoopTest, RunOneTakesTheOldestAction) {
  std::vector<int> order;
  // The index is captured by value because the action runs after the for loop has ended.
  for (int i = 0; i < 3; ++i) loop.Post([&order, i] { order.push_back(i); });
  EXPECT_TRUE(loop.RunOne());
  EXPECT_EQ(order, std::vector<int>{0});
  loop.RunUntilIdle();
  // An empty queue gives false at once instead of waiting for a post.
  EXPECT_FALSE(loop.RunOne());
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainLoopTest, PostsFromOtherThreadsKeepEachThreadsOrder) {
  constexpr int kPerThread = 200;
  std::vector<std::pair<int, int>> seen;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t) {
    posters.emplace_back([&, t] {
      // The other threads only post; the vector is changed by the actions, which run on the main
      // thread, so it needs no lock.
      for (int i = 0; i < kPerThread; ++i) loop.Post([&seen, t, i] { seen.emplace_back(t, i); });
    });
  }
  for (auto& poster : posters) poster.join();
  loop.RunUntilIdle();

  ASSERT_EQ(seen.size(), 4u * kPerThread);
  // Holds the index expected next from each thread. Threads may interleave freely: (0,0), (2,0),
  // (0,1) passes, but (0,1) before (0,0) fails.
  std::vector<int> next(4, 0);
  for (const auto& [thread, index] : seen) EXPECT_EQ(index, next[thread]++);
}

TEST_F(MainLoopTest, AFailingActionIsReportedAndTheLoopGoesOn) {
  std::vector<std::string> reports;
  const auto connection = UnhandledError().Subscribe([&](const UnhandledErrorArgs& args) {
    reports.push_back(args.Sender + ": " + core::MessageOf(args.Error));
  });
  bool ranAfter = false;
  loop.Post([] { throw std::runtime_error("broken handler"); });
  loop.Post([&] { ranAfter = true; });
  loop.RunUntilIdle();

  EXPECT_EQ(reports, std::vector<std::string>{"MainLoop: broken handler"});
  EXPECT_TRUE(ranAfter);
}

TEST_F(MainLoopTest, RunUntilWaitsForPostsFromOtherThreads) {
  TaskCompletionSource<int> source;
  std::thread worker([source]() mutable {
    // Copies of the source complete the same task, so this one ends the wait below. The queue may
    // still be empty when that wait starts, so it has to sit through the gap.
    MainLoop::Instance().Post([source]() mutable { source.SetResult(5); });
  });
  EXPECT_EQ(loop.RunUntil(source.GetTask()), 5);
  worker.join();
}

TEST_F(MainLoopTest, RunUntilLeavesNothingQueued) {
  TaskCompletionSource<> onTheLoop;
  loop.Post([onTheLoop]() mutable { onTheLoop.SetResult(); });
  loop.RunUntil(onTheLoop.GetTask());
  // Whatever RunUntil uses to notice the completion must not stay behind as an extra action.
  EXPECT_FALSE(loop.RunOne()) << "completed by an action of the loop";

  TaskCompletionSource<> elsewhere;
  std::thread completer([elsewhere]() mutable { elsewhere.SetResult(); });
  loop.RunUntil(elsewhere.GetTask());
  completer.join();
  EXPECT_FALSE(loop.RunOne()) << "completed on another thread";
}

// A Run that Quit does not end waits for ever, so it runs in a child process that an alarm
// ends: a broken Quit fails the test instead of holding the suite until its time-out.
TEST_F(MainLoopTest, RunServesPostsUntilQuitFromAnyThread) {
  // Starts the child by running the test binary afresh rather than only forking, as a fork would
  // copy just the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(5);
        // Quit before Run ends the next Run at once.
        loop.Quit();
        loop.Run();
        // Run waits for posts and returns once another thread quits.
        bool ran = false;
        std::promise<void> served;
        loop.Post([&] {
          // A plain bool is enough: the loop sets it and the test reads it after Run, both on the
          // main thread.
          ran = true;
          served.set_value();
        });
        std::thread quitter([&] {
          // Holds Quit back until the posted action has run; an earlier Quit could end Run before
          // it served anything.
          served.get_future().wait();
          MainLoop::Instance().Quit();
        });
        loop.Run();
        quitter.join();
        std::exit(ran ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(MainLoopTest, TimersOnTheVirtualClockRunInDueOrderAndCanBeCancelled) {
  // Virtual time moves only when the test advances it, so the limits below are exact and nothing
  // really sleeps.
  VirtualClock::Install();
  std::vector<std::string> order;
  loop.PostAfter(core::TimeSpan::FromMilliseconds(300), [&] { order.push_back("300ms"); });
  loop.PostAfter(core::TimeSpan::FromMilliseconds(100), [&] { order.push_back("100ms"); });
  const TimerHandle cancelled =
      loop.PostAfter(core::TimeSpan::FromMilliseconds(200), [&] { order.push_back("200ms"); });
  EXPECT_TRUE(cancelled.Cancel());
  // The timer is already gone, so a second cancel reports that it stopped nothing.
  EXPECT_FALSE(cancelled.Cancel());

  // Stops 1 ms short of the last timer but past 200 ms, so the cancelled one would have shown up
  // by now.
  loop.RunFor(core::TimeSpan::FromMilliseconds(299));
  EXPECT_EQ(order, std::vector<std::string>{"100ms"});
  // Brings the total to exactly 300 ms; a timer is due at its time, not after it.
  loop.RunFor(core::TimeSpan::FromMilliseconds(1));
  EXPECT_EQ(order, (std::vector<std::string>{"100ms", "300ms"}));
}

TEST_F(MainLoopTest, PumpingAndTheMainThreadAssertionBelongToTheMainThread) {
  EXPECT_TRUE(MainLoop::IsMainThread());
  EXPECT_NO_THROW(AssertMainThread("test"));
  std::thread([] {
    EXPECT_FALSE(MainLoop::IsMainThread());
    EXPECT_THROW(AssertMainThread("test"), core::InvalidOperationError);
    // Pumping from another thread throws, so actions never run away from the main thread by
    // mistake.
    EXPECT_THROW(MainLoop::Instance().RunUntilIdle(), core::InvalidOperationError);
  }).join();
}

}  // namespace
}  // namespace platform::async
