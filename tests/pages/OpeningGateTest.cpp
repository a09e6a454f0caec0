#include "pages/OpeningGate.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::TaskCompletionSource;

// An opening that comes while one runs is dropped; once the running one's task has ended, with
// success or failure, on the main thread or a worker, the next one runs.
TEST(OpeningGateTest, OneOpeningAtATimeUntilItsTaskHasEnded) {
  const struct {
    const char* Name;
    std::function<void(TaskCompletionSource<>&)> End;
  } cases[] = {
      {"succeeds", [](TaskCompletionSource<>& end) { end.SetResult(); }},
      {"fails",
       [](TaskCompletionSource<>& end) {
         end.SetError(std::make_exception_ptr(std::runtime_error("The push failed.")));
         static_cast<void>(end.GetTask().Error());
       }},
      {"ends on a worker",
       [](TaskCompletionSource<>& end) { std::thread([&end] { end.SetResult(); }).join(); }},
  };
  OpeningGate gate;
  int started = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TaskCompletionSource<> end;
    const auto opening = [&] {
      ++started;
      return end.GetTask();
    };
    gate.Open(opening);
    gate.Open(opening);
    EXPECT_EQ(started, 1);
    c.End(end);
    gate.Open(opening);
    EXPECT_EQ(started, 2) << "the next one runs once the first has ended";
    started = 0;
  }
}

TEST(OpeningGateTest, AnOpeningThatThrowsBeforeItsTaskLeavesTheGateOpen) {
  OpeningGate gate;
  EXPECT_THROW(gate.Open([]() -> Task<> { throw std::runtime_error("The page was not made."); }),
               std::runtime_error);
  bool opened = false;
  gate.Open([&] {
    opened = true;
    return Task<>::Completed();
  });
  EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace velkaro::test
