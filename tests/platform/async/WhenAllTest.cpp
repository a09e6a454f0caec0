#include "platform/async/WhenAll.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/TaskCompletionSource.h"

namespace platform::async {
namespace {

TEST(WhenAllTest, FailsAfterAllCompletedWithEveryFailureInTaskOrder) {
  std::vector<TaskCompletionSource<int>> sources(4);
  std::vector<Task<int>> tasks;
  for (auto& source : sources) tasks.push_back(source.GetTask());
  const Task<> all = WhenAll(tasks);

  // Completion order differs from task order on purpose.
  sources[3].SetError(std::make_exception_ptr(std::runtime_error("fourth")));
  sources[0].SetResult(10);
  sources[1].SetError(std::make_exception_ptr(std::logic_error("second")));
  EXPECT_FALSE(all.IsCompleted());
  sources[2].SetResult(30);

  ASSERT_TRUE(all.IsFaulted());
  try {
    all.Result();
    FAIL() << "expected an aggregate";
  } catch (const core::AggregateError& aggregate) {
    ASSERT_EQ(aggregate.InnerErrors().size(), 2u);
    EXPECT_EQ(core::MessageOf(aggregate.InnerErrors()[0]), "second");
    EXPECT_EQ(core::MessageOf(aggregate.FirstInner()), "second");
    EXPECT_EQ(core::MessageOf(aggregate.InnerErrors()[1]), "fourth");
  }
  EXPECT_EQ(tasks[0].Result(), 10);
  EXPECT_EQ(tasks[2].Result(), 30);
}

TEST(WhenAllTest, SucceedsWithResultsReadableFromTasksOfDifferentTypes) {
  TaskCompletionSource<std::string> text;
  const Task<int> number = Task<int>::FromResult(3);
  const Task<> all = WhenAll(text.GetTask(), number, Task<>::Completed());
  EXPECT_FALSE(all.IsCompleted());
  text.SetResult("three");
  EXPECT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(text.GetTask().Result(), "three");
}

TEST(WhenAllTest, AnEmptyListCompletesAtOnce) {
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
}

}  // namespace
}  // namespace platform::async
