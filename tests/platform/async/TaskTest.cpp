/*
 * Checks what a task gives those who await it: the value, how often it is copied, where failures
 * end up, and on which thread and in what order awaiters go on. The small coroutines are the
 * awaiters, and a TaskCompletionSource usually completes what they wait for, often from a thread
 * that is joined at once. A plain await begun on the main thread returns through the main loop, so
 * such tests pump it; with ResumeOffMain the awaiter can go on right in a completing thread other
 * than the main one.
 */
#include "platform/async/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/Wait.h"

namespace platform::async {
namespace {

// Owns its handle by taking the task by value. The plain await means that, once suspended on the
// main thread, it needs the loop to finish.
Task<int> Twice(Task<int> source) { co_return 2 * co_await source; }

// One link of a chain: it adds 1 to the result below and needs no pumping, since it resumes off
// the main thread.
Task<int> AddOneOffMain(Task<int> below) { co_return co_await below.ResumeOffMain() + 1; }

// The vector must outlive the coroutine, which keeps only a pointer to it.
Task<> RecordAfter(Task<int> awaited, std::vector<int>* order, int id) {
  co_await awaited.ResumeOffMain();
  order->push_back(id);
}

// Counts its copies; moving it is free.
struct Tracked {
  // Shared by a value and its copies, so the total can be read from the test whichever of them are
  // left.
  std::shared_ptr<int> Copies;
  int Value = 0;

  Tracked(std::shared_ptr<int> copies, int value) : Copies(std::move(copies)), Value(value) {}
  Tracked(const Tracked& other) : Copies(other.Copies), Value(other.Value) { ++*Copies; }
  // Takes over the pointer, which leaves the source's Copies null; tests use this to spot a value
  // that was moved away.
  Tracked(Tracked&&) = default;
  // Deleted so that no copy can be made without the constructor counting it.
  Tracked& operator=(const Tracked&) = delete;
  Tracked& operator=(Tracked&&) = default;
};

Task<Tracked> MakeAfter(Task<> gate, std::shared_ptr<int> copies) {
  // Delays making the value until the test opens the gate, when the awaiters above are already in
  // place.
  co_await gate.ResumeOffMain();
  co_return Tracked(std::move(copies), 5);
}

// Awaiting an rvalue allows the value to be moved out, provided that no other handle shares the
// task.
Task<Tracked> PassOn(Task<Tracked> below) { co_return co_await std::move(below).ResumeOffMain(); }

Task<Tracked> AwaitMade(std::shared_ptr<int> copies) {
  // The temporary is the only handle on a finished task, so the value can be moved even though the
  // await has nothing to wait for.
  co_return co_await Task<Tracked>::FromResult(Tracked(std::move(copies), 6));
}

Task<int> ThrowsBeforeSuspending() {
  throw std::runtime_error("at once");
  // Never reached, but it makes the function a coroutine; without it the throw would go straight
  // to the caller.
  co_return 0;
}

Task<std::thread::id> ThreadAfterAwait(Task<> source) {
  co_await source;
  co_return std::this_thread::get_id();
}

Task<std::thread::id> ThreadAfterOffMainAwait(Task<> source) {
  co_await source.ResumeOffMain();
  co_return std::this_thread::get_id();
}

TEST(TaskTest, SeveralAwaitersOfOneTaskAllGetTheValueAndItStaysReadable) {
  TaskCompletionSource<int> source;
  const Task<int> shared = source.GetTask();
  Task<int> first = Twice(shared);
  Task<int> second = Twice(shared);
  EXPECT_FALSE(first.IsCompleted());

  source.SetResult(21);
  // Both awaits began on the main thread, so completing the source only queued them; each then
  // gives 2 * 21 = 42.
  MainLoop::Instance().RunUntilIdle();

  EXPECT_EQ(first.Result(), 42);
  EXPECT_EQ(second.Result(), 42);
  EXPECT_EQ(shared.Result(), 21);
}

TEST(TaskTest, AMillionChainedAwaitsCompleteOffTheMainThread) {
  constexpr int depth = 1'000'000;
  TaskCompletionSource<int> source;
  Task<int> top = source.GetTask();
  // Every step suspends on the one before and takes over its handle. Completion must climb the
  // chain without nesting a call per step, which would exhaust the stack at this depth.
  for (int i = 0; i < depth; ++i) top = AddOneOffMain(std::move(top));
  // Each completion resumes the step above it on this thread.
  std::thread([source]() mutable { source.SetResult(0); }).join();
  // The source gives 0 and each link adds 1, hence the depth itself.
  EXPECT_EQ(Wait(top), depth);
}

TEST(TaskTest, AwaitersOfAFinishingCoroutineResumeInTheOrderTheyAwaited) {
  TaskCompletionSource<int> source;
  // A coroutine stands between source and awaiters, so they are resumed by its finishing and not
  // directly by SetResult.
  const Task<int> middle = AddOneOffMain(source.GetTask());
  std::vector<int> order;
  const Task<> first = RecordAfter(middle, &order, 1);
  const Task<> second = RecordAfter(middle, &order, 2);
  std::thread([source]() mutable { source.SetResult(0); }).join();
  Wait(first);
  Wait(second);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(TaskTest, AnAwaiterLeftAloneWithTheTaskTakesItsValueAndSharersCopyIt) {
  const auto copies = std::make_shared<int>(0);
  TaskCompletionSource<> gate;
  Task<Tracked> top = MakeAfter(gate.GetTask(), copies);
  // Each link receives the sole handle on the one below, so the value should pass through all ten
  // without a copy.
  for (int i = 0; i < 10; ++i) top = PassOn(std::move(top));
  const Task<Tracked> kept = top;
  // Here the parameter is a copy of a handle that stays alive, so this await has to leave the
  // value in place and copy it.
  const Task<Tracked> shared = PassOn(kept);
  std::thread([gate]() mutable { gate.SetResult(); }).join();

  ASSERT_TRUE(shared.IsCompleted());
  EXPECT_EQ(shared.Result().Value, 5);
  EXPECT_EQ(kept.Result().Value, 5);
  EXPECT_EQ(AwaitMade(copies).Result().Value, 6);
  // Only the await of a task someone else still holds copied.
  EXPECT_EQ(*copies, 1);
}

TEST(TaskTest, ASourceCompletedThroughItsLastUseLeavesTheValueToTheSoleAwaiter) {
  using Complete = void (*)(TaskCompletionSource<Tracked>&&, Tracked);
  // Lambdas without captures convert to plain function pointers, so three ways of completing go
  // through the same checks. Each calls the source as an rvalue, giving up its hold on the task
  // along with the value.
  const Complete completions[] = {
      [](TaskCompletionSource<Tracked>&& source, Tracked value) {
        std::move(source).TrySetResult(std::move(value));
      },
      [](TaskCompletionSource<Tracked>&& source, Tracked value) {
        auto call = [&] { return std::move(value); };
        std::move(source).TrySetFromCall(call);
      },
      [](TaskCompletionSource<Tracked>&& source, Tracked value) {
        std::move(source).TrySetFrom(Task<Tracked>::FromResult(std::move(value)));
      },
  };
  for (const Complete complete : completions) {
    const auto copies = std::make_shared<int>(0);
    TaskCompletionSource<Tracked> source;
    const Task<Tracked> awaited = PassOn(source.GetTask());
    // Handing the source over as an rvalue leaves the awaiting coroutine as the only holder, so
    // the count must stay 0.
    std::thread([&] { complete(std::move(source), Tracked(copies, 7)); }).join();
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_EQ(awaited.Result().Value, 7);
    EXPECT_EQ(*copies, 0);
  }
}

TEST(TaskTest, ATaskAwaitedTwiceGivesBothAwaitersTheValueWhenItsSourceLetsGo) {
  for (const bool kept : {true, false}) {
    const auto copies = std::make_shared<int>(0);
    TaskCompletionSource<Tracked> source;
    std::optional<Task<Tracked>> shared = source.GetTask();
    const Task<Tracked> first = PassOn(*shared);
    const Task<Tracked> second = PassOn(*shared);
    // Dropped before completion, so that only the two awaiters hold the task once the source lets
    // go.
    if (!kept) shared.reset();
    std::thread([&] { std::move(source).TrySetResult(Tracked(copies, 7)); }).join();

    // The list copies task handles, not the values in them, so the count is unaffected.
    for (const Task<Tracked>& awaited : {first, second}) {
      ASSERT_TRUE(awaited.IsCompleted());
      EXPECT_EQ(awaited.Result().Value, 7);
      // A moved-from value would have a null pointer here, so this shows that neither awaiter was
      // left with an emptied one.
      EXPECT_EQ(awaited.Result().Copies, copies);
    }
    if (kept) {
      EXPECT_EQ(shared->Result().Copies, copies);
    }
    // The first awaiter copies; the second takes the value unless the task is still kept.
    EXPECT_EQ(*copies, kept ? 2 : 1);
  }
}

TEST(TaskTest, WaitingForTheLastHolderOfATaskMovesItsValueOutAndForAKeptOneCopiesIt) {
  const auto copies = std::make_shared<int>(0);
  // The temporary is the only handle, so Wait can move the value out.
  EXPECT_EQ(Wait(Task<Tracked>::FromResult(Tracked(copies, 8))).Value, 8);
  EXPECT_EQ(*copies, 0);

  const Task<Tracked> kept = Task<Tracked>::FromResult(Tracked(copies, 9));
  EXPECT_EQ(Wait(kept).Value, 9);
  // Copies the handle only. The kept task still shares the value, so Wait must copy it, which
  // brings the count from 1 to 2.
  EXPECT_EQ(Wait(Task<Tracked>(kept)).Value, 9);
  EXPECT_EQ(kept.Result().Copies, copies);
  EXPECT_EQ(*copies, 2);
}

TEST(TaskTest, AFailureIsPutIntoTheTaskNotThrownAtTheCall) {
  // The call returns normally although the body throws before any await; the exception surfaces
  // when the result is read.
  Task<int> failed = ThrowsBeforeSuspending();
  ASSERT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Result(), std::runtime_error);

  const Task<int> fromError = Task<int>::FromError(core::FormatError());
  EXPECT_THROW(fromError.Result(), core::FormatError);
  EXPECT_TRUE(Task<int>::FromResult(7).IsCompletedSuccessfully());
  EXPECT_NO_THROW(Task<>::Completed().Result());
}

TEST(TaskTest, ReadingARunningTaskIsAnErrorNotABlock) {
  TaskCompletionSource<std::string> source;
  EXPECT_THROW(source.GetTask().Result(), core::InvalidOperationError);
  // Null also while the task is still running, so a null error alone does not mean success.
  EXPECT_EQ(source.GetTask().Error(), nullptr);
  source.SetResult("done");
}

TEST(TaskTest, OnlyTheFirstCompletionCounts) {
  TaskCompletionSource<int> source;
  EXPECT_TRUE(source.TrySetResult(1));
  EXPECT_FALSE(source.TrySetResult(2));
  EXPECT_FALSE(source.TrySetError(std::make_exception_ptr(std::runtime_error("late"))));
  // The Try forms report a lost race with false, while SetResult treats it as an error; the value
  // stays 1 either way.
  EXPECT_THROW(source.SetResult(3), core::InvalidOperationError);
  EXPECT_EQ(source.GetTask().Result(), 1);
}

TEST(TaskTest, AThrowingCompletionCallbackIsReportedAndTheOthersStillRun) {
  std::vector<std::string> reported;
  const auto reports = UnhandledError().Subscribe(
      [&](const UnhandledErrorArgs& args) { reported.push_back(core::MessageOf(args.Error)); });
  const auto throwing = [] { throw std::runtime_error("callback failed"); };
  int ran = 0;
  TaskCompletionSource<> source;
  const Task<> task = source.GetTask();
  // Comes first so that its exception is raised before the counting callback has had its turn.
  task.OnCompleted(throwing);
  task.OnCompleted([&] { ++ran; });
  source.SetResult();
  // Added after completion, so run at once: the same rule holds.
  EXPECT_NO_THROW(task.OnCompleted(throwing));
  task.OnCompleted([&] { ++ran; });

  // One call from the completion and one from the late registration.
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(reported, (std::vector<std::string>{"callback failed", "callback failed"}));
}

TEST(TaskTest, DefaultAwaitOnTheMainThreadResumesQueuedOnTheMainLoop) {
  TaskCompletionSource<> source;
  Task<std::thread::id> resumed = ThreadAfterAwait(source.GetTask());
  std::thread([source]() mutable { source.SetResult(); }).join();

  // Completion happened elsewhere; the continuation waits in the queue for the main thread.
  EXPECT_FALSE(resumed.IsCompleted());
  // Pumps the queued continuation on this very thread, so the recorded id must be its own.
  EXPECT_EQ(MainLoop::Instance().RunUntil(resumed), std::this_thread::get_id());
}

TEST(TaskTest, DefaultAwaitOffTheMainThreadResumesOnTheCompletingThread) {
  TaskCompletionSource<> source;
  std::optional<Task<std::thread::id>> resumed;
  // The thread that began the await is gone before completion, so the coroutine cannot go back to
  // it.
  std::thread([&] { resumed = ThreadAfterAwait(source.GetTask()); }).join();
  std::thread::id completer;
  std::thread([&] {
    completer = std::this_thread::get_id();
    source.SetResult();
  }).join();
  // Holds without any pump or wait: the continuation ran inside SetResult, before the completing
  // thread was joined.
  ASSERT_TRUE(resumed->IsCompleted());
  EXPECT_EQ(resumed->Result(), completer);
}

TEST(TaskTest, DefaultAwaitOffTheMainThreadCompletedOnItMovesToThePool) {
  TaskCompletionSource<> source;
  std::optional<Task<std::thread::id>> resumed;
  std::thread([&] { resumed = ThreadAfterAwait(source.GetTask()); }).join();
  // Completes on the main thread, where an await begun elsewhere must not go on; Wait then blocks
  // until another thread has finished the coroutine.
  source.SetResult();
  EXPECT_NE(Wait(*resumed), std::this_thread::get_id());
}

TEST(TaskTest, OffMainAwaitNeverResumesOnTheMainThread) {
  // Completed on the main thread, and already completed before the await.
  TaskCompletionSource<> source;
  Task<std::thread::id> pending = ThreadAfterOffMainAwait(source.GetTask());
  source.SetResult();
  // Even with nothing to wait for, the coroutine must leave the main thread, so it cannot simply
  // carry on inline.
  Task<std::thread::id> ready = ThreadAfterOffMainAwait(Task<>::Completed());

  EXPECT_NE(Wait(pending), std::this_thread::get_id());
  EXPECT_NE(Wait(ready), std::this_thread::get_id());
}

}  // namespace
}  // namespace platform::async
