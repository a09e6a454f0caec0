/*
 * Checks that a semaphore for coroutines serves its waiters in line order, honours time limits and
 * refuses counts outside its range. The tests take and release units on one thread, so each step
 * can be checked right after the call that caused it. A wait's own task completes inside the wait
 * or the release that serves it, whereas a coroutine suspended on such a wait goes on only when
 * the main loop is pumped.
 */
#include "platform/async/AsyncSemaphore.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/SemaphoreGuard.h"
#include "platform/async/VirtualClock.h"

namespace platform::async {
namespace {

using core::TimeSpan;

// The test's locals outlive its tasks.
// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
Task<> Use(AsyncSemaphore& gate, std::vector<int>& entered, int id) {
  co_await gate.WaitAsync();
  // Keeps its unit: with no guard and no release here, the test alone decides when the next user
  // gets in.
  entered.push_back(id);
}

TEST(AsyncSemaphoreTest, WaitersAreServedInTheOrderTheyCame) {
  AsyncSemaphore gate(1, 1);
  std::vector<int> entered;
  std::vector<Task<>> users;
  for (int id = 0; id < 5; ++id) users.push_back(Use(gate, entered, id));
  // User 0 took the free unit without suspending; the pump would let a second one record itself if
  // the semaphore had admitted it.
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(entered, std::vector<int>{0});
  EXPECT_EQ(gate.CurrentCount(), 0);

  for (int released = 1; released < 5; ++released) {
    // Hands the unit to the head of the line. The pump then resumes that user, so its id is
    // recorded before the next release.
    gate.Release();
    MainLoop::Instance().RunUntilIdle();
  }
  EXPECT_EQ(entered, (std::vector<int>{0, 1, 2, 3, 4}));
  // Nobody waits any more, so this fifth release raises the count from 0 to 1.
  gate.Release();
  EXPECT_EQ(gate.CurrentCount(), 1);
}

TEST(AsyncSemaphoreTest, IsNotReentrant) {
  AsyncSemaphore gate(1, 1);
  // Dropping the completed task does not give the unit back; only Release does.
  EXPECT_TRUE(gate.WaitAsync().IsCompleted());
  const Task<> again = gate.WaitAsync();
  EXPECT_FALSE(again.IsCompleted());
  gate.Release();
  // No pump is needed, as Release completes the waiting task itself.
  EXPECT_TRUE(again.IsCompleted());
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
Task<> HoldThenFail(AsyncSemaphore& gate) {
  co_await gate.WaitAsync();
  // Made only after the wait succeeded, so it returns a unit that was really taken. Unwinding from
  // the throw destroys it.
  const SemaphoreGuard held(gate);
  throw std::runtime_error("failed while holding");
}

TEST(AsyncSemaphoreTest, AGuardHandsTheUnitOnWhenItsHolderFails) {
  AsyncSemaphore gate(1, 1);
  const Task<> holder = HoldThenFail(gate);
  // Completes without suspending only because the first holder's guard has already put the count
  // back from 0 to 1.
  const Task<> next = HoldThenFail(gate);
  EXPECT_TRUE(holder.IsCompleted());
  EXPECT_TRUE(next.IsCompleted());
  EXPECT_THROW(holder.Result(), std::runtime_error);
  EXPECT_THROW(next.Result(), std::runtime_error);
  EXPECT_EQ(gate.CurrentCount(), 1);
}

// A wait with a limit takes a free unit at once, leaves the line when its limit comes first, and
// its timer changes nothing once it was served or the semaphore went.
TEST(AsyncSemaphoreTest, AWaitWithALimitTakesTheUnitOrLeavesTheLineAtTheLimit) {
  const auto clock = VirtualClock::Install();
  AsyncSemaphore gate(1, 1);
  EXPECT_TRUE(gate.WaitAsync(TimeSpan::FromSeconds(1)).Result());
  const Task<bool> late = gate.WaitAsync(TimeSpan::FromSeconds(1));
  // Second in line behind a wait that ends at 1 s; its own limit is at 2 s.
  const Task<bool> served = gate.WaitAsync(TimeSpan::FromSeconds(2));
  clock->Advance(TimeSpan::FromSeconds(1));
  ASSERT_TRUE(late.IsCompleted());
  EXPECT_FALSE(late.Result());
  EXPECT_FALSE(served.IsCompleted());
  // The expired wait has left the line, so the unit must go to the one behind it and not be lost
  // on the first.
  gate.Release();
  ASSERT_TRUE(served.IsCompleted());
  EXPECT_TRUE(served.Result());
  // Reaches 2 s, the limit of the wait already served. It still holds its unit, so the count has
  // to stay 0.
  clock->Advance(TimeSpan::FromSeconds(1));
  EXPECT_EQ(gate.CurrentCount(), 0);
  gate.Release();
  EXPECT_EQ(gate.CurrentCount(), 1);
  // A negative limit is refused by the call itself, not through the returned task, which is
  // discarded here.
  EXPECT_THROW(static_cast<void>(gate.WaitAsync(TimeSpan::FromSeconds(-1))),
               core::ArgumentOutOfRangeError);
  {
    AsyncSemaphore gone(0, 1);
    static_cast<void>(gone.WaitAsync(TimeSpan::FromSeconds(1)));
  }
  // Passes the limit of the wait whose semaphore was destroyed with its timer still pending.
  clock->Advance(TimeSpan::FromSeconds(1));
  core::SetCurrentClock(nullptr);
}

TEST(AsyncSemaphoreTest, AReleaseBeyondTheMaximumThrowsAndChangesNothing) {
  AsyncSemaphore gate(1, 2);
  // Fills the semaphore from 1 to its maximum of 2; the next release would make 3.
  gate.Release();
  EXPECT_THROW(gate.Release(), core::InvalidOperationError);
  EXPECT_EQ(gate.CurrentCount(), 2);
}

TEST(AsyncSemaphoreTest, RejectsImpossibleCounts) {
  // In turn: a start below zero, a start above the maximum, and a maximum of zero, which is
  // refused even though the start fits it.
  const std::vector<std::pair<int, int>> invalid = {{-1, 1}, {2, 1}, {0, 0}};
  for (const auto& [initial, maximum] : invalid) {
    EXPECT_THROW(AsyncSemaphore(initial, maximum), core::ArgumentOutOfRangeError)
        << initial << "/" << maximum;
  }
}

}  // namespace
}  // namespace platform::async
