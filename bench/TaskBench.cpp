#include <benchmark/benchmark.h>

#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"

namespace {

using platform::async::MainLoop;
using platform::async::Task;

Task<int> AwaitCompleted(Task<int> completed) { co_return co_await completed; }

// The fast path: no suspension, no queueing.
void AwaitACompletedTask(benchmark::State& state) {
  const Task<int> completed = Task<int>::FromResult(1);
  for (auto _ : state) {
    Task<int> awaiting = AwaitCompleted(completed);
    benchmark::DoNotOptimize(awaiting.Result());
  }
}
BENCHMARK(AwaitACompletedTask);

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
