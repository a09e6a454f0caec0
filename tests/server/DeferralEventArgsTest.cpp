/*
 * Tests how the raiser of an event waits for work that its handlers hand back through the event
 * arguments. Handlers add tasks while the event is raised, and the raiser then waits for one
 * combined task. A slow task completed by hand shows that failures do not cut the wait short. The
 * first test raises and waits in two steps, the second uses RaiseAsync, which also turns an
 * exception from a handler into failed work.
 */
#include "server/DeferralEventArgs.h"

#include <gtest/gtest.h>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/core/Event.h"

namespace velkaro {
namespace {

using platform::async::Task;

TEST(DeferralEventArgsTest, TheRaiserWaitsForEveryHandlersWorkAndSeesEveryFailure) {
  platform::core::Event<DeferralEventArgs> event;
  platform::async::TaskCompletionSource<> slow;
  const auto first =
      event.Subscribe([&](const DeferralEventArgs& args) { args.AddTask(slow.GetTask()); });
  const auto second = event.Subscribe([](const DeferralEventArgs& args) {
    args.AddTask(Task<>::FromError(platform::core::InvalidOperationError("second")));
    args.AddTask(Task<>::FromError(platform::core::ArgumentError("third")));
  });

  // Handlers get a const reference, so adding work has to be possible on a const object.
  const DeferralEventArgs args;
  event.Raise(args);
  EXPECT_EQ(args.Tasks().size(), 3u);
  const auto all = args.WaitAllAsync();
  EXPECT_FALSE(all.IsCompleted());
  slow.SetResult();
  try {
    platform::async::Wait(all);
    ADD_FAILURE() << "the failures were lost";
  } catch (const platform::core::AggregateError& error) {
    // Three tasks were added and one succeeded, which leaves two failures, kept in the order in
    // which their tasks were added.
    ASSERT_EQ(error.InnerErrors().size(), 2u);
    EXPECT_EQ(platform::core::MessageOf(error.FirstInner()), "second");
  }
  // Without work there is nothing to wait for.
  EXPECT_TRUE(DeferralEventArgs().WaitAllAsync().IsCompletedSuccessfully());
}

TEST(DeferralEventArgsTest, AThrowingHandlerIsFailedWorkAndTheWorkBeforeItIsStillAwaited) {
  platform::core::Event<DeferralEventArgs> event;
  platform::async::TaskCompletionSource<> slow;
  bool lastRan = false;
  const auto first =
      event.Subscribe([&](const DeferralEventArgs& args) { args.AddTask(slow.GetTask()); });
  const auto second = event.Subscribe(
      [](const DeferralEventArgs&) { throw platform::core::InvalidOperationError("thrown"); });
  const auto third = event.Subscribe([&](const DeferralEventArgs&) { lastRan = true; });

  const auto raised = DeferralEventArgs::RaiseAsync(event);
  // The raise stops at the handler that throws, so the third one does not run, but the first one's
  // task is still awaited.
  EXPECT_FALSE(lastRan);
  EXPECT_FALSE(raised.IsCompleted());
  slow.SetResult();
  try {
    platform::async::Wait(raised);
    ADD_FAILURE() << "the handler's failure was lost";
  } catch (const platform::core::AggregateError& error) {
    ASSERT_EQ(error.InnerErrors().size(), 1u);
    EXPECT_EQ(platform::core::MessageOf(error.FirstInner()), "thrown");
  }
  platform::core::Event<DeferralEventArgs> quiet;
  EXPECT_TRUE(DeferralEventArgs::RaiseAsync(quiet).IsCompletedSuccessfully());
}

}  // namespace
}  // namespace velkaro
