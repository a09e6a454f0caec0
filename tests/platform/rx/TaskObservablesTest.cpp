/*
 * Covers the bridge between tasks and observables in both directions: tasks turned into streams,
 * streams awaited as tasks, and handlers that return tasks. Sources completed by hand and subjects
 * let a test decide the moment of each result, so most checks follow directly on the call that
 * causes them, without running a loop.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/Wait.h"
#include "platform/core/Error.h"
#include "platform/rx/ObservableFactories.h"
#include "platform/rx/Subject.h"
#include "platform/rx/TaskObservables.h"

namespace platform::rx {
namespace {

using async::Task;
using async::TaskCompletionSource;

TEST(TaskObservablesTest, FromTaskGivesOneValueThenCompletion) {
  TaskCompletionSource<int> source;
  std::vector<int> seen;
  bool completed = false;
  const auto subscription =
      FromTask(source.GetTask())
          .Subscribe([&](int v) { seen.push_back(v); }, {}, [&] { completed = true; });
  EXPECT_TRUE(seen.empty());
  // The value and the completion arrive within this call; nothing pumps the main loop before the
  // checks.
  source.SetResult(5);
  EXPECT_EQ(seen, std::vector<int>{5});
  EXPECT_TRUE(completed);
}

TEST(TaskObservablesTest, StartAsyncRunsOnceForEverySubscriber) {
  int starts = 0;
  auto load = StartAsync([&]() -> Task<std::string> {
    // Counts runs of the operation. Both subscribers share one run and its result. The count is
    // read after both have subscribed, so the test does not settle when the run starts.
    ++starts;
    co_return "entries";
  });
  std::vector<std::string> seen;
  const auto first = load.Subscribe([&](std::string v) { seen.push_back(std::move(v)); });
  const auto second = load.Subscribe([&](std::string v) { seen.push_back(std::move(v)); });
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"entries", "entries"}));
}

TEST(TaskObservablesTest, WhenAllCompletedFiresOnceAfterEveryTask) {
  TaskCompletionSource<> a;
  TaskCompletionSource<> b;
  int fired = 0;
  const auto subscription =
      WhenAllCompleted(std::vector<Task<>>{a.GetTask(), b.GetTask()}).Subscribe([&](Unit) {
        ++fired;
      });
  // One of two tasks is done, so nothing may fire yet; the second result below triggers the single
  // notification.
  a.SetResult();
  EXPECT_EQ(fired, 0);
  b.SetResult();
  EXPECT_EQ(fired, 1);
}

TEST(TaskObservablesTest, AwaitingGivesTheLastValueOrTheFailure) {
  EXPECT_EQ(async::Wait(LastAsync(FromRange(std::vector<int>{1, 2, 3}))), 3);
  EXPECT_EQ(async::Wait(FirstAsync(FromRange(std::vector<int>{1, 2, 3}))), 1);
  // A stream that completes without a value has nothing to return, so both forms fail instead of
  // giving a default.
  EXPECT_THROW(async::Wait(LastAsync(Empty<int>())), core::InvalidOperationError);
  EXPECT_THROW(async::Wait(FirstAsync(Empty<int>())), core::InvalidOperationError);
  EXPECT_THROW(async::Wait(LastAsync(Throw<int>(std::make_exception_ptr(std::runtime_error("x"))))),
               std::runtime_error);
}

TEST(TaskObservablesTest, FirstEndsTheSubscriptionAndLastKeepsItToTheEnd) {
  Subject<int> running;
  // Both subscribe before the first value. The 4 settles the first task at once, while the last
  // one must wait for completion because any later value, here 5, replaces the earlier one.
  Task<int> first = FirstAsync<int>(running);
  Task<int> last = LastAsync<int>(running);
  running.OnNext(4);
  EXPECT_EQ(first.Result(), 4);
  running.OnNext(5);
  running.OnCompleted();
  EXPECT_EQ(last.Result(), 5);
  // Neither task may leave a subscription behind, whether it ended by taking a value or by the
  // stream's completion.
  EXPECT_FALSE(running.HasObservers());
}

TEST(TaskObservablesTest, CoAwaitOfAnObservable) {
  // The observable is taken by value so that the coroutine owns it while suspended. Awaiting gives
  // the last element, 5, and the result is 5 * 2 = 10.
  auto flow = [](Observable<int> numbers) -> Task<int> {
    const int last = co_await numbers;
    co_return last * 2;
  };
  EXPECT_EQ(async::MainLoop::Instance().RunUntil(flow(FromRange(std::vector<int>{4, 5}))), 10);
}

TEST(TaskObservablesTest, SubscribeAsyncReportsAHandlerFailure) {
  std::vector<std::string> reported;
  core::Connection connection = async::UnhandledError().Subscribe(
      [&](const async::UnhandledErrorArgs& a) { reported.push_back(core::MessageOf(a.Error)); });
  Subject<int> foreground;
  // The handler is a plain lambda that throws before any Task exists, so SubscribeAsync has to
  // catch the call itself as well. The failure goes to UnhandledError and not back through OnNext.
  const auto subscription = SubscribeAsync<int>(
      foreground, [](int) -> Task<> { throw std::runtime_error("check failed"); },
      "foreground check");
  foreground.OnNext(1);
  EXPECT_EQ(reported, std::vector<std::string>{"check failed"});
}

}  // namespace
}  // namespace platform::rx
