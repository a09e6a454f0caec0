/*
 * Measures how long a fixed big-integer computation takes and keeps a short history of the times.
 * The constructor starts loading the stored values and hooks the work event. A run waits for that
 * load, then joins the job in progress, stops because of the pause, or starts a new job. Load, run
 * and job share one State, whose mutex is never held across an await.
 */
#include "server/BackgroundBenchmarkService.h"

#include <fmt/format.h>

#include <exception>
#include <mutex>
#include <numeric>
#include <string>
#include <utility>

#include "platform/async/DedicatedThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/core/Stopwatch.h"
#include "platform/locator/Locator.h"
#include "server/ArctanSeries.h"
#include "server/IBenchmarkGate.h"
#include "settings/GetOrCreateAsync.h"

namespace velkaro {

using platform::async::Task;
using platform::core::BigInteger;
using platform::core::DateTimeOffset;

struct BackgroundBenchmarkService::State {
  explicit State(std::shared_ptr<IKeyValueStore> store) : Store(std::move(store)) {}

  // The mean of Durations, truncated; 0 for none. The mutex is held.
  void UpdateAverageLocked() {
    // For 10, 11 and 13 ms the sum 34 divided by 3 gives 11. The int64_t start value makes
    // accumulate add in 64 bits, and the cast keeps the division signed.
    AverageMilliseconds = Durations.empty()
                              ? 0
                              : std::accumulate(Durations.begin(), Durations.end(), int64_t{0}) /
                                    static_cast<int64_t>(Durations.size());
  }

  const std::shared_ptr<IKeyValueStore> Store;
  // Set by the first load to end; a later LoadAsync finds it completed and cannot change the
  // result.
  platform::async::TaskCompletionSource<bool> Readiness;
  mutable std::mutex Mutex;
  std::vector<int64_t> Durations;
  int64_t AverageMilliseconds = 0;
  std::optional<DateTimeOffset> LastRun;
  // The job that runs or ran last; one at a time, so two never skew each other's timing.
  std::optional<Task<>> Job;
};

namespace {

std::shared_ptr<platform::locator::Logger> BenchmarkLog() {
  return platform::locator::Locator::Current().GetLogger<BackgroundBenchmarkService>();
}

bool GateSaysSkip() {
  const auto gate = platform::locator::Locator::Current().GetService<IBenchmarkGate>();
  // With no gate registered the benchmark is not skipped.
  return gate && gate->SkipBenchmark();
}

}  // namespace

const platform::core::TimeSpan BackgroundBenchmarkService::Pause =
    platform::core::TimeSpan::FromHours(4);

BackgroundBenchmarkService::BackgroundBenchmarkService(
    std::shared_ptr<IKeyValueStore> store, std::shared_ptr<IBackgroundWorkService> workService)
    : state_(std::make_shared<State>(std::move(store))) {
  platform::async::RunOnThreadPool([state = state_] { return Load(state); });
  workRequested_ = workService->WorkRequested().Subscribe(
      [this](const DeferralEventArgs& args) { OnWorkRequested(args); });
}

Task<bool> BackgroundBenchmarkService::Ready() const { return state_->Readiness.GetTask(); }

int64_t BackgroundBenchmarkService::AverageMilliseconds() const {
  std::lock_guard lock(state_->Mutex);
  return state_->AverageMilliseconds;
}

// The value lasts only until a load, a finished job or UpdateAverage works the mean out again from
// Durations.
void BackgroundBenchmarkService::SetAverageMilliseconds(int64_t value) {
  std::lock_guard lock(state_->Mutex);
  state_->AverageMilliseconds = value;
}

std::vector<int64_t> BackgroundBenchmarkService::Durations() const {
  std::lock_guard lock(state_->Mutex);
  return state_->Durations;
}

std::optional<DateTimeOffset> BackgroundBenchmarkService::LastRun() const {
  std::lock_guard lock(state_->Mutex);
  return state_->LastRun;
}

void BackgroundBenchmarkService::UpdateAverage() {
  std::lock_guard lock(state_->Mutex);
  state_->UpdateAverageLocked();
}

Task<> BackgroundBenchmarkService::LoadAsync() { return Load(state_); }

Task<> BackgroundBenchmarkService::RunAsync() { return Run(state_); }

void BackgroundBenchmarkService::OnWorkRequested(const DeferralEventArgs& args) {
  // The background work waits for the tasks added to args, so a failed benchmark counts there as
  // failed work.
  args.AddTask(RunAsync());
}

Task<> BackgroundBenchmarkService::Load(std::shared_ptr<State> state) {
  bool loaded = false;
  try {
    std::vector<int64_t> durations =
        co_await GetOrCreateAsync<std::vector<int64_t>>(state->Store, std::string(DurationsEntry),
                                                        [] { return std::vector<int64_t>{}; })
            .ResumeOffMain();
    {
      // Published before the second read, so a failure there still leaves the durations and their
      // mean in place. The list in memory is replaced, not merged.
      std::lock_guard lock(state->Mutex);
      state->Durations = std::move(durations);
      state->UpdateAverageLocked();
    }
    std::optional<DateTimeOffset> lastRun =
        co_await GetOrCreateAsync<std::optional<DateTimeOffset>>(
            state->Store, std::string(LastRunEntry), [] { return std::optional<DateTimeOffset>(); })
            .ResumeOffMain();
    {
      std::lock_guard lock(state->Mutex);
      state->LastRun = lastRun;
    }
    loaded = true;
  } catch (...) {
    BenchmarkLog()->Warn(std::current_exception(),
                         "The benchmark's stored values could not be loaded");
  }
  // Runs wait for this, so it completes whatever happened.
  state->Readiness.TrySetResult(loaded);
}

Task<> BackgroundBenchmarkService::Run(std::shared_ptr<State> state) {
  if (GateSaysSkip()) co_return;
  // Before the pause check: until the load ends no duration is known, which disables the pause.
  co_await state->Readiness.GetTask().ResumeOffMain();
  std::optional<Task<>> job;
  {
    // Looking for a job and recording a new one happen under one lock, so of two calls that arrive
    // together one starts the job and the other finds it.
    std::lock_guard lock(state->Mutex);
    if (state->Job && !state->Job->IsCompleted()) {
      job = state->Job;
    } else if (!state->Durations.empty() && state->LastRun &&
               *state->LastRun > DateTimeOffset::Now() - Pause) {
      // With the pause of four hours, a last run at 09:00 stops a call at 12:59 but not one at
      // 13:00, when both sides of the comparison are equal.
      co_return;
    } else {
      // The mutex is held here, and the job takes it too, but on its own thread and only after the
      // computation, so it just waits until this block ends.
      job = StartJob(state);
      state->Job = job;
    }
  }
  // Awaited with the mutex released, since the job needs it to record its result before it can
  // complete.
  co_await job->ResumeOffMain();
}

Task<> BackgroundBenchmarkService::StartJob(const std::shared_ptr<State>& state) {
  return platform::async::RunOnDedicatedThread([state] {
    platform::core::Stopwatch watch = platform::core::Stopwatch::StartNew();
    // Only the time counts, so the value is dropped. If this throws, Durations and LastRun stay as
    // they were, and the failed run does not start a new pause.
    static_cast<void>(ComputePi(Digits, SeriesIndex));
    watch.Stop();
    std::vector<int64_t> durations;
    std::optional<DateTimeOffset> lastRun;
    {
      std::lock_guard lock(state->Mutex);
      state->Durations.push_back(watch.ElapsedMilliseconds());
      // With ten kept, an eleventh duration pushes out the first, which is the oldest. The mean is
      // worked out after this, so that it covers the kept ones only.
      if (state->Durations.size() > KeptDurations) state->Durations.erase(state->Durations.begin());
      state->LastRun = DateTimeOffset::Now();
      state->UpdateAverageLocked();
      // Copied under the lock, so that the store is called without it and gets a list and a time
      // from the same run.
      durations = state->Durations;
      lastRun = state->LastRun;
    }
    BenchmarkLog()->Info(fmt::format("Benchmark took {} ms", watch.ElapsedMilliseconds()));
    // Not awaited: a failed write leaves the values to the next run.
    state->Store->SetAsync(std::string(DurationsEntry), durations);
    state->Store->SetAsync(std::string(LastRunEntry), lastRun);
  });
}

BigInteger BackgroundBenchmarkService::ComputePi(unsigned long digits, unsigned long index) {
  ArctanSeries fifth(5, digits);
  ArctanSeries twoHundredThirtyNinth(239, digits);
  // Each call of Next moves a series on by one element, so the loop passes over the first index
  // elements and the return statement takes the one after them: with index 2, the third. Both
  // series must advance equally often.
  for (unsigned long i = 0; i < index; ++i) {
    fifth.Next();
    twoHundredThirtyNinth.Next();
  }
  return 16 * fifth.Next() - 4 * twoHundredThirtyNinth.Next();
}

}  // namespace velkaro
