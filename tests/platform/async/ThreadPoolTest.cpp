/*
 * Runs functions on the shared pool, on pools of the tests' own and on dedicated threads, and
 * checks where they run, what their tasks give back and when the pools count as idle. The tests
 * hold jobs back with TaskCompletionSource gates or atomic flags, then block in Wait for the
 * outcome. WaitUntilAllIdle belongs to no single pool: it also waits for other pools and for
 * dedicated threads, so a test that uses it first makes sure something is still running.
 */
#include "platform/async/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <latch>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/async/DedicatedThread.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Wait.h"

namespace platform::async {
namespace {

Task<int> AddOneAfter(Task<int> input) { co_return co_await input.ResumeOffMain() + 1; }

// Returns once every thread of the shared pool has finished the job it was running.
void LetEveryPoolThreadFinishItsJob() {
  ThreadPool& pool = ThreadPool::Shared();
  // Each job blocks until as many have arrived as the pool has threads, so no thread can take two
  // of them and the latch opens only when every thread has left its earlier job. The shared
  // pointer keeps the latch alive for jobs that are still returning from it after this function
  // has ended.
  auto all = std::make_shared<std::latch>(static_cast<std::ptrdiff_t>(pool.ThreadCount()));
  for (std::size_t i = 0; i < pool.ThreadCount(); ++i) pool.Post([all] { all->arrive_and_wait(); });
  all->wait();
}

TEST(ThreadPoolTest, RunsPlainFunctionsOffTheMainThread) {
  const Task<std::thread::id> where = RunOnThreadPool([] { return std::this_thread::get_id(); });
  EXPECT_NE(Wait(where), std::this_thread::get_id());
  EXPECT_GE(ThreadPool::Shared().ThreadCount(), 8u);
}

TEST(ThreadPoolTest, KnowsItsOwnWorkerThreads) {
  ThreadPool own(1);
  EXPECT_FALSE(ThreadPool::Shared().IsWorkerThread());
  EXPECT_TRUE(Wait(RunOnThreadPool([] { return ThreadPool::Shared().IsWorkerThread(); })));
  // The answer depends on the pool asked: a thread of the shared pool is no worker of another
  // pool, and a dedicated thread is none of the shared pool's.
  EXPECT_FALSE(Wait(RunOnThreadPool([&own] { return own.IsWorkerThread(); })));
  EXPECT_FALSE(Wait(RunOnDedicatedThread([] { return ThreadPool::Shared().IsWorkerThread(); })));
}

TEST(ThreadPoolTest, AFunctionReturningATaskGivesThatTasksOutcome) {
  TaskCompletionSource<int> input;
  // The inner task is unwrapped: outer is a Task<int>, not a task of a task, and ends with the
  // inner one's value, 41 + 1 = 42.
  const Task<int> outer = RunOnThreadPool([task = input.GetTask()] { return AddOneAfter(task); });
  input.SetResult(41);
  EXPECT_EQ(Wait(outer), 42);

  const Task<> failing =
      RunOnThreadPool([]() -> Task<> { return Task<>::FromError(std::runtime_error("inner")); });
  EXPECT_THROW(Wait(failing), std::runtime_error);
}

TEST(ThreadPoolTest, ACoroutineFunctionKeepsItsCapturesUntilItsTaskCompletes) {
  TaskCompletionSource<> gate;
  auto captured = std::make_shared<int>(7);
  // Sees the value without keeping it alive; after the move below, only the function's captures
  // own it.
  const std::weak_ptr<int> watch = captured;
  const Task<int> read =
      // RunOnThreadPool keeps its function until the task completes: what this test checks.
      // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
      RunOnThreadPool([captured = std::move(captured), gate = gate.GetTask()]() -> Task<int> {
        co_await gate.ResumeOffMain();
        co_return *captured;
      });
  // The job that started the coroutine is over; the coroutine still waits at its first await.
  LetEveryPoolThreadFinishItsJob();
  // The coroutine body reaches its captures through the function object, not through copies in its
  // own frame. Had the object gone with the job that called it, reading *captured after the gate
  // would touch freed memory.
  EXPECT_FALSE(watch.expired());
  gate.SetResult();
  EXPECT_EQ(Wait(read), 7);
}

TEST(ThreadPoolTest, WhatTheFunctionThrowsGoesIntoTheTask) {
  const Task<int> failing = RunOnThreadPool([]() -> int { throw std::logic_error("bad"); });
  EXPECT_THROW(Wait(failing), std::logic_error);
}

TEST(ThreadPoolTest, TakesMoveOnlyFunctions) {
  auto owned = std::make_unique<int>(9);
  EXPECT_EQ(Wait(RunOnThreadPool([value = std::move(owned)] { return *value; })), 9);
}

TEST(ThreadPoolTest, AnOwnPoolFinishesPostedJobsBeforeItIsDestroyed) {
  std::atomic<int> done = 0;
  {
    ThreadPool pool(2);
    // Nobody waits for these jobs, so the destructor at the end of the scope must not return
    // before all 50 have run.
    for (int i = 0; i < 50; ++i) pool.Post([&] { ++done; });
  }
  EXPECT_EQ(done, 50);
}

TEST(ThreadPoolTest, APoolReleasedByItsOwnJobFinishesItsQueueAndEndsThere) {
  for (const std::size_t threads : {1u, 3u}) {
    auto pool = std::make_shared<ThreadPool>(threads);
    TaskCompletionSource<> gate;
    TaskCompletionSource<int> released;
    std::atomic<int> after = 0;
    // The job owns a reference to its own pool and stops at the gate until 20 more jobs are queued
    // and the test's reference is gone. Its reset then destroys the pool on one of the pool's own
    // threads. The count is read straight after, so the queue has to be finished within the reset,
    // even with a single thread.
    pool->Post([owner = pool, gate = gate.GetTask(), &after, released]() mutable {
      Wait(gate);
      owner.reset();
      released.SetResult(after.load());
    });
    for (int i = 0; i < 20; ++i) pool->Post([&after] { ++after; });
    // Must come before the gate opens, or the job's reference might not be the last one.
    pool.reset();
    gate.SetResult();
    EXPECT_EQ(Wait(released.GetTask()), 20) << threads;
  }
}

TEST(ThreadPoolTest, AllPoolsAreIdleOnlyOnceAChainOfJobsAcrossThemHasEnded) {
  ThreadPool own(1, "own");
  std::atomic<bool> release{false};
  std::atomic<bool> chainEnded{false};
  // A job of the own pool that, once released, hands on to the shared pool.
  own.Post([&] {
    while (!release) std::this_thread::yield();
    // The sleep keeps this job running after the one that posted it has ended. A wait that looked
    // at the pools one after the other could miss the work handed over between them.
    ThreadPool::Shared().Post([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      chainEnded = true;
    });
  });
  EXPECT_FALSE(ThreadPool::WaitUntilAllIdle(core::TimeSpan::FromMilliseconds(20)));
  release = true;
  EXPECT_TRUE(ThreadPool::WaitUntilAllIdle(core::TimeSpan::FromSeconds(5)));
  EXPECT_TRUE(chainEnded);
}

TEST(DedicatedThreadTest, CompletesWhenTheThreadsWorkEnds) {
  const Task<std::thread::id> where =
      RunOnDedicatedThread([] { return std::this_thread::get_id(); });
  EXPECT_NE(Wait(where), std::this_thread::get_id());
  EXPECT_THROW(Wait(RunOnDedicatedThread([] { throw std::runtime_error("run failed"); })),
               std::runtime_error);
}

TEST(DedicatedThreadTest, APoolsIdleWaitAlsoWaitsForTheThreadsWork) {
  std::atomic<bool> release = false;
  std::atomic<bool> continued = false;
  const Task<> work = RunOnDedicatedThread([&release] {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  // Registered while the work is still held, so it runs on the work's completion and not at once
  // on the test's thread.
  work.OnCompleted([&continued] { continued = true; });
  EXPECT_FALSE(ThreadPool::WaitUntilAllIdle(core::TimeSpan::FromMilliseconds(20)));
  release = true;
  EXPECT_TRUE(ThreadPool::WaitUntilAllIdle(core::TimeSpan::FromSeconds(5)));
  // What ran on when the work ended has ended too.
  EXPECT_TRUE(continued);
}

TEST(WaitTest, WaitForGivesUpAfterTheTimeoutAndRethrowsFailures) {
  TaskCompletionSource<> never;
  EXPECT_FALSE(WaitFor(never.GetTask(), core::TimeSpan::FromMilliseconds(1)));
  // Even with no time to wait, a task that is already complete gives true, and a failed one throws
  // its error instead of giving false.
  EXPECT_TRUE(WaitFor(Task<>::Completed(), core::TimeSpan::Zero()));
  EXPECT_THROW(WaitFor(Task<int>::FromError(std::runtime_error("x")), core::TimeSpan::Zero()),
               std::runtime_error);
  never.SetResult();
}

}  // namespace
}  // namespace platform::async
