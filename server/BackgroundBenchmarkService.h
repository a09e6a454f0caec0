#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/core/BigInteger.h"
#include "platform/core/Connection.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "server/DeferralEventArgs.h"
#include "server/IBackgroundWorkService.h"
#include "settings/IKeyValueStore.h"

namespace velkaro {

// Times a fixed computation (pi to 100 digits on big integers) on a thread of its own during the
// background work, at most once per pause, and keeps the last durations and the time of the last
// run in the key-value store. Construction starts loading them on the thread pool.
class BackgroundBenchmarkService final {
 public:
  static constexpr std::string_view DurationsEntry = "BenchmarkDurations";
  static constexpr std::string_view LastRunEntry = "BenchmarkLastRun";
  static constexpr unsigned long Digits = 100;
  static constexpr unsigned long SeriesIndex = 2000;
  static constexpr std::size_t KeptDurations = 10;
  static const platform::core::TimeSpan Pause;

  BackgroundBenchmarkService(std::shared_ptr<IKeyValueStore> store,
                             std::shared_ptr<IBackgroundWorkService> workService);

  // Completes once the load has ended: with true when both values were read or created, with
  // false when the load failed and kept what it had read.
  platform::async::Task<bool> Ready() const;
  int64_t AverageMilliseconds() const;
  void SetAverageMilliseconds(int64_t value);
  // Oldest first.
  std::vector<int64_t> Durations() const;
  std::optional<platform::core::DateTimeOffset> LastRun() const;

  // Runs one benchmark unless the gate says to skip it or the last run is within the pause (a
  // rule that holds only once some duration is known). A call during a run waits for that run
  // and shares its outcome. A failed run fails the task; it never stays pending.
  platform::async::Task<> RunAsync();
  platform::async::Task<> LoadAsync();
  void OnWorkRequested(const DeferralEventArgs& args);
  void UpdateAverage();

  // pi * 10^digits from element index (counted from 0) of the two arctangent series of Machin's
  // formula, 16 arctan(1/5) - 4 arctan(1/239); the truncating divisions leave the last digits
  // a little off.
  static platform::core::BigInteger ComputePi(unsigned long digits, unsigned long index);

 private:
  struct State;

  static platform::async::Task<> Load(std::shared_ptr<State> state);
  static platform::async::Task<> Run(std::shared_ptr<State> state);
  static platform::async::Task<> StartJob(const std::shared_ptr<State>& state);

  // Shared with the load and the runs, which may outlive the service.
  std::shared_ptr<State> state_;
  platform::core::Connection workRequested_;
};

}  // namespace velkaro
