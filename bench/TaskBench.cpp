#include <benchmark/benchmark.h>

#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"

namespace {

using platform::async::MainLoop;
using platform::async::Task;
using platform::async::TaskCompletionSource;
using platform::async::Wait;

Task<int> AwaitCompleted(Task<int> completed) { co_return co_await completed; }

Task<int> AddOneOffMain(Task<int> below) {
  co_return co_await std::move(below).ResumeOffMain() + 1;
}

Task<std::vector<int>> PassOnOffMain(Task<std::vector<int>> below) {
  co_return co_await std::move(below).ResumeOffMain();
}

// The fast path: no suspension, no queueing.
void AwaitACompletedTask(benchmark::State& state) {
  const Task<int> completed = Task<int>::FromResult(1);
  for (auto _ : state) {
    Task<int> awaiting = AwaitCompleted(completed);
    benchmark::DoNotOptimize(awaiting.Result());
  }
}
BENCHMARK(AwaitACompletedTask);

// Every step suspends and resumes as the step below it completes: the cost of an await that
// waits, with one hop to the pool for the whole chain.
void CompleteAChainOfPendingAwaits(benchmark::State& state) {
  const auto depth = state.range(0);
  for (auto _ : state) {
    TaskCompletionSource<int> source;
    Task<int> top = source.GetTask();
    for (int64_t i = 0; i < depth; ++i) top = AddOneOffMain(std::move(top));
    source.SetResult(0);
    benchmark::DoNotOptimize(Wait(top));
  }
  state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(CompleteAChainOfPendingAwaits)->Arg(1000);

// A list handed up a chain of awaits: what each step costs beside the await is the list's copy.
void PassALargeListUpAChain(benchmark::State& state) {
  const auto depth = state.range(0);
  const std::vector<int> list(10000, 7);
  for (auto _ : state) {
    TaskCompletionSource<std::vector<int>> source;
    Task<std::vector<int>> top = source.GetTask();
    for (int64_t i = 0; i < depth; ++i) top = PassOnOffMain(std::move(top));
    source.SetResult(list);
    benchmark::DoNotOptimize(Wait(top).size());
  }
  state.SetItemsProcessed(state.iterations() * depth);
}
BENCHMARK(PassALargeListUpAChain)->Arg(100);

// Posts a batch from the main thread, then drains it.
void MainLoopPostThroughput(benchmark::State& state) {
  MainLoop& loop = MainLoop::Instance();
  const auto batch = state.range(0);
  int64_t ran = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < batch; ++i) loop.Post([&ran] { ++ran; });
    loop.RunUntilIdle();
  }
  benchmark::DoNotOptimize(ran);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(MainLoopPostThroughput)->Arg(1000);

}  // namespace
