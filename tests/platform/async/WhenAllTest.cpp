#include "platform/async/WhenAll.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"

namespace platform::async {
namespace {

// Counts its copies; moving it is free.
struct CopyCounted {
  std::shared_ptr<int> Copies;

  explicit CopyCounted(std::shared_ptr<int> copies) : Copies(std::move(copies)) {}
  CopyCounted(const CopyCounted& other) : Copies(other.Copies) { ++*Copies; }
  CopyCounted(CopyCounted&&) = default;
  CopyCounted& operator=(const CopyCounted&) = delete;
  CopyCounted& operator=(CopyCounted&&) = default;
};

Task<CopyCounted> MakeCountedAfter(Task<> gate, std::shared_ptr<int> copies) {
  co_await gate.ResumeOffMain();
  co_return CopyCounted(std::move(copies));
}

// Awaits all its tasks, then takes the first one's value, as a download of several lists does.
Task<int> TakeAfterAll(Task<CopyCounted> first, Task<CopyCounted> second) {
  co_await WhenAll(first, second).ResumeOffMain();
  const CopyCounted taken = co_await std::move(first).ResumeOffMain();
  const CopyCounted other = co_await std::move(second).ResumeOffMain();
  co_return *taken.Copies;
}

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

// The awaiter resumes inside the last completion: the join must not still hold the tasks then,
// or every value taken after it is a copy of a list kept twice.
TEST(WhenAllTest, AnAwaiterResumedByTheLastCompletionTakesTheValuesWithoutCopies) {
  const auto copies = std::make_shared<int>(0);
  TaskCompletionSource<> firstGate;
  TaskCompletionSource<> secondGate;
  const Task<int> taken = TakeAfterAll(MakeCountedAfter(firstGate.GetTask(), copies),
                                       MakeCountedAfter(secondGate.GetTask(), copies));
  std::thread([firstGate, secondGate]() mutable {
    firstGate.SetResult();
    secondGate.SetResult();
  }).join();
  EXPECT_EQ(Wait(taken), 0);
}

// Every task has completed before the join hears of it: the join completes inside its own last
// registration, and lets go of the tasks there.
TEST(WhenAllTest, TasksCompletedBeforehandCompleteItAtOnce) {
  const Task<> passed = WhenAll(std::vector<Task<int>>{Task<int>::FromResult(1)});
  EXPECT_TRUE(passed.IsCompletedSuccessfully());
  const std::vector<Task<int>> tasks{
      Task<int>::FromResult(1),
      Task<int>::FromError(std::make_exception_ptr(std::logic_error("x"))),
      Task<int>::FromResult(3)};
  const Task<> failed = WhenAll(tasks);
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Result(), core::AggregateError);
  EXPECT_EQ(tasks[2].Result(), 3);
}

TEST(WhenAllTest, AnEmptyListCompletesAtOnce) {
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
}

}  // namespace
}  // namespace platform::async
