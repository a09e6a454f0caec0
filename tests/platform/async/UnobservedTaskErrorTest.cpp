/*
 * Checks where a task's failure ends up when no caller handles it: one dropped unseen goes to
 * UnobservedTaskError, a detached one to UnhandledError, and one that was looked at to neither.
 * Reports listens to both process-wide events and keeps a line for each report. The tests let go
 * of the failed task first and only then read the lines through Taken.
 */
#include "platform/async/UnobservedTaskError.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/Wait.h"

namespace platform::async {
namespace {

Task<> FailsLater(Task<> start) {
  co_await start;
  throw std::runtime_error("warm-up failed");
}

// Catching the awaited error leaves this task successful, so it adds no failure of its own to the
// reports.
Task<> Swallows(Task<> failing) {
  try {
    co_await failing;
  } catch (const std::runtime_error&) {
  }
}

// Collects what the process-wide failure events raise while it lives.
class Reports {
 public:
  Reports()
      : unobserved_(UnobservedTaskError().Subscribe([this](const UnobservedTaskErrorArgs& args) {
          Add("unobserved: " + core::MessageOf(args.Error.FirstInner()));
        })),
        unhandled_(UnhandledError().Subscribe([this](const UnhandledErrorArgs& args) {
          Add(args.Sender + ": " + core::MessageOf(args.Error));
        })) {}

  std::vector<std::string> Taken() {
    // Raises the failures dropped so far before the lines are copied. It runs before the lock is
    // taken, because the handlers it calls lock the same mutex in Add.
    FlushUnobserved();
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }

  std::mutex mutex_;
  std::vector<std::string> lines_;
  // The connections come after the mutex and the lines: the handlers find both ready from the
  // first report on, and the subscriptions end before either is destroyed.
  core::Connection unobserved_;
  core::Connection unhandled_;
};

TEST(UnobservedTaskErrorTest, AFailedTaskDroppedUnseenIsRaisedExactlyOnce) {
  Reports reports;
  std::vector<std::string> handlerOrder;
  const auto first = UnobservedTaskError().Subscribe(
      [&](const UnobservedTaskErrorArgs&) { handlerOrder.push_back("reporter"); });
  const auto second = UnobservedTaskError().Subscribe(
      [&](const UnobservedTaskErrorArgs&) { handlerOrder.push_back("logger"); });
  {
    TaskCompletionSource<> start;
    Task<> failing = FailsLater(start.GetTask());
    // A second handle to the same task: the failure must be reported once, not once for each
    // handle.
    const Task<> copy = failing;
    start.SetResult();
    MainLoop::Instance().RunUntilIdle();
    // Asking whether the task failed does not count as seeing the failure, or nothing would be
    // reported below.
    ASSERT_TRUE(failing.IsFaulted());
  }
  EXPECT_EQ(reports.Taken(), std::vector<std::string>{"unobserved: warm-up failed"});
  EXPECT_EQ(handlerOrder, (std::vector<std::string>{"reporter", "logger"}));
}

TEST(UnobservedTaskErrorTest, AnyWayOfLookingAtTheFailureCountsAsObserved) {
  const std::vector<std::pair<std::string, std::function<void(const Task<>&)>>> ways = {
      {"awaited", [](const Task<>& t) { MainLoop::Instance().RunUntil(Swallows(t)); }},
      {"waited", [](const Task<>& t) { EXPECT_THROW(Wait(t), std::runtime_error); }},
      {"result read", [](const Task<>& t) { EXPECT_THROW(t.Result(), std::runtime_error); }},
      {"error read", [](const Task<>& t) { EXPECT_NE(t.Error(), nullptr); }},
  };
  for (const auto& [name, look] : ways) {
    Reports reports;
    // The temporary task is gone after this statement, so a failure that the look left unobserved
    // would show up in Taken.
    look(Task<>::FromError(std::runtime_error("seen")));
    EXPECT_TRUE(reports.Taken().empty()) << name;
  }
}

TEST(UnobservedTaskErrorTest, ADetachedFailureGoesToTheUnhandledErrorEventInstead) {
  Reports reports;
  TaskCompletionSource<> start;
  Detach(FailsLater(start.GetTask()), "OnConnectivityChanged");
  start.SetResult();
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(reports.Taken(), std::vector<std::string>{"OnConnectivityChanged: warm-up failed"});
}

}  // namespace
}  // namespace platform::async
