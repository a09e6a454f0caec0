/*
 * Checks how BackgroundBenchmarkService loads its stored durations and last run, decides whether a
 * run is due, and saves the result. The service writes through FaultyStore, which can fail and
 * which notes the calling thread, while the fixture seeds and reads the same entries directly in
 * the store beneath it. Tests that depend on elapsed time install a virtual clock before seeding,
 * since the seeded last run is computed from the current time.
 */
#include "server/BackgroundBenchmarkService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/locator/Locator.h"
#include "server/BackgroundWorkService.h"
#include "server/IBenchmarkGate.h"
#include "tests/server/DeviceStores.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::Wait;
using platform::core::DateTimeOffset;
using platform::core::TimeSpan;
using Benchmark = BackgroundBenchmarkService;

// The app's store with failures on demand, noting where each write was started from.
class FaultyStore final : public IKeyValueStore {
 public:
  explicit FaultyStore(std::shared_ptr<IKeyValueStore> inner) : inner_(std::move(inner)) {}

  Task<std::string> GetTextAsync(std::string key) override {
    return inner_->GetTextAsync(std::move(key));
  }
  Task<> SetTextAsync(std::string key, std::string json) override {
    ++writes;
    // Looks at the calling thread before either failure switch is tested, so refused writes are
    // counted as well.
    if (platform::async::ThreadPool::Shared().IsWorkerThread() ||
        platform::async::MainLoop::IsMainThread()) {
      ++writesFromPoolOrMain;
    }
    // The two switches fail in different ways: this one throws out of the call itself, so no task
    // exists to carry the error, while failWrites returns a task that has already failed. With
    // both set, the throw wins.
    if (throwOnWrite) throw std::runtime_error("write refused at the call");
    if (failWrites) return Task<>::FromError(std::runtime_error("write failed"));
    return inner_->SetTextAsync(std::move(key), std::move(json));
  }
  Task<> RemoveAsync(std::string key) override { return inner_->RemoveAsync(std::move(key)); }

  std::atomic<bool> failWrites{false};
  std::atomic<bool> throwOnWrite{false};
  std::atomic<int> writes{0};
  std::atomic<int> writesFromPoolOrMain{0};

 private:
  std::shared_ptr<IKeyValueStore> inner_;
};

class Gate final : public IBenchmarkGate {
 public:
  bool SkipBenchmark() const override { return true; }
};

class BackgroundBenchmarkServiceTest : public ::testing::Test {
 protected:
  // The locator and the current clock are shared by the whole process, so a gate or virtual clock
  // left behind would change the tests that follow.
  void TearDown() override {
    platform::locator::Locator::Current().Reset();
    platform::core::SetCurrentClock(nullptr);
  }

  std::shared_ptr<Benchmark> Make() {
    return std::make_shared<Benchmark>(store_, std::make_shared<BackgroundWorkService>());
  }
  // Seeds through stores_.Store rather than store_, so the failure switches and write counters are
  // not touched. Without lastRunAgo an empty optional is stored, which overwrites an earlier date.
  void Put(const std::vector<int64_t>& durations, std::optional<TimeSpan> lastRunAgo) {
    Wait(stores_.Store->SetAsync(std::string(Benchmark::DurationsEntry), durations));
    std::optional<DateTimeOffset> lastRun;
    if (lastRunAgo) lastRun = DateTimeOffset::Now() - *lastRunAgo;
    Wait(stores_.Store->SetAsync(std::string(Benchmark::LastRunEntry), lastRun));
  }
  template <class T>
  T Stored(std::string_view key) {
    return Wait(stores_.Store->GetAsync<T>(std::string(key)));
  }

  // Must be declared before store_, whose initializer reads stores_.Store.
  DeviceStores stores_{
      {std::string(Benchmark::DurationsEntry), std::string(Benchmark::LastRunEntry)}};
  std::shared_ptr<FaultyStore> store_ = std::make_shared<FaultyStore>(stores_.Store);
};

TEST(ComputePiTest, GivesPiTimesTenToTheDigitsButForTheTruncatedTail) {
  // The expected text has 101 digits, the 3 and 100 decimals. Pi continues with 679 where this
  // ends in 712, so the last three digits pin the method's own rounding, not pi.
  EXPECT_EQ(platform::core::ToString(Benchmark::ComputePi(100, 2000)),
            "31415926535897932384626433832795028841971693993751058209749445923078164062862089986280"
            "348253421170712");
}

TEST_F(BackgroundBenchmarkServiceTest, FirstLoadStoresAnEmptyListAndNoRun) {
  const auto benchmark = Make();
  EXPECT_TRUE(Wait(benchmark->Ready()));
  EXPECT_TRUE(benchmark->Durations().empty());
  EXPECT_EQ(benchmark->AverageMilliseconds(), 0);
  EXPECT_FALSE(benchmark->LastRun());
  // Read from the store itself, so this shows that the load wrote the defaults and did not just
  // keep them in memory.
  EXPECT_TRUE(Stored<std::vector<int64_t>>(Benchmark::DurationsEntry).empty());
  EXPECT_FALSE(Stored<std::optional<DateTimeOffset>>(Benchmark::LastRunEntry));
}

TEST_F(BackgroundBenchmarkServiceTest, KeepsTheLastTenDurationsAndStoresThem) {
  const auto clock = platform::async::VirtualClock::Install();
  // The 7 is the only value that is not zero, so it would show in the list and in the average if
  // it were kept.
  Put({7}, std::nullopt);
  const auto benchmark = Make();
  // One stored and eleven new durations make twelve. The tenth run pushes out the 7 and the
  // eleventh the oldest 0, leaving ten zeros.
  for (int run = 0; run < 11; ++run) {
    Wait(benchmark->RunAsync());
    // Once a duration is known, a run within the pause is skipped, so time has to move past it
    // before the next round.
    clock->Advance(Benchmark::Pause + TimeSpan::FromSeconds(1));
  }
  // The virtual clock stands still while a job runs, so each new duration is 0.
  const std::vector<int64_t> tenZeros(10, 0);
  EXPECT_EQ(benchmark->Durations(), tenZeros);
  EXPECT_EQ(benchmark->AverageMilliseconds(), 0);
  EXPECT_EQ(Stored<std::vector<int64_t>>(Benchmark::DurationsEntry), tenZeros);
  EXPECT_EQ(Stored<std::optional<DateTimeOffset>>(Benchmark::LastRunEntry), benchmark->LastRun());
}

TEST_F(BackgroundBenchmarkServiceTest, RunsOnlyOncePastThePauseWhenADurationIsKnown) {
  struct Case {
    const char* Name;
    std::vector<int64_t> Durations;
    TimeSpan LastRunAgo;
    // As the registry's warm-up does: right after construction, before the load has ended.
    bool RunAtOnce;
    bool Runs;
  };
  const Case cases[] = {
      {"no duration", {}, TimeSpan::FromHours(1), false, true},
      // A run can take less than a millisecond; its 0 is a duration, not "none".
      {"durations of 0 ms, within the pause", {0, 0}, TimeSpan::FromHours(1), false, false},
      {"within the pause", {20}, Benchmark::Pause - TimeSpan::FromMinutes(1), false, false},
      {"after the pause", {20}, Benchmark::Pause + TimeSpan::FromMinutes(1), false, true},
      {"restart within the pause", {20}, TimeSpan::FromHours(1), true, false},
  };
  // The clock stands still, so Now() is the same instant in Put, in the run and in the checks
  // below.
  platform::async::VirtualClock::Install();
  for (const Case& c : cases) {
    // All cases share one store. Both entries are overwritten here, so no case sees what the one
    // before it saved.
    Put(c.Durations, c.LastRunAgo);
    const auto benchmark = Make();
    if (!c.RunAtOnce) Wait(benchmark->Ready());
    Wait(benchmark->RunAsync());
    // A run adds one entry: {20} after the pause becomes two, while {0, 0} within it stays at two.
    // No case comes near the limit of ten, so the size alone tells whether it ran.
    EXPECT_EQ(benchmark->Durations().size(), c.Durations.size() + (c.Runs ? 1 : 0)) << c.Name;
    // A skipped run leaves the seeded date, which is at least an hour old, so equality with Now()
    // means that this run set it.
    EXPECT_EQ(*benchmark->LastRun() == DateTimeOffset::Now(), c.Runs) << c.Name;
  }
}

TEST_F(BackgroundBenchmarkServiceTest, AGateAnsweringYesSkipsTheRun) {
  // With no duration stored a run would be due, so the gate alone accounts for the empty result
  // below.
  platform::locator::Locator::Current().RegisterConstant<IBenchmarkGate>(std::make_shared<Gate>());
  const auto benchmark = Make();
  Wait(benchmark->Ready());
  Wait(benchmark->RunAsync());
  EXPECT_TRUE(benchmark->Durations().empty());
  EXPECT_FALSE(benchmark->LastRun());
}

TEST_F(BackgroundBenchmarkServiceTest, AFailingLoadOrJobStillEndsTheRun) {
  store_->failWrites = true;
  const auto loadFails = Make();
  // The load writes too, so a failed write makes Ready() give false rather than throw. The run
  // still goes ahead and keeps its duration in memory.
  EXPECT_FALSE(Wait(loadFails->Ready()));
  Wait(loadFails->RunAsync());
  EXPECT_EQ(loadFails->Durations().size(), 1u);

  store_->failWrites = false;
  store_->throwOnWrite = true;
  const auto jobFails = Make();
  // A throw at the write call has to come back through the run's task; if it were lost, this Wait
  // would not end.
  EXPECT_THROW(Wait(jobFails->RunAsync()), std::runtime_error);
}

TEST_F(BackgroundBenchmarkServiceTest, TwoCallsAtOnceShareOneJobOnAThreadOfItsOwn) {
  const auto benchmark = Make();
  Wait(benchmark->Ready());
  // The load has writes of its own, so the counters are cleared only after Ready() has ended.
  store_->writes = 0;
  store_->writesFromPoolOrMain = 0;
  // Both calls are made before either is waited for. Even if the first job had already ended, its
  // duration would hold the second back for the length of the pause.
  const Task<> first = benchmark->RunAsync();
  const Task<> second = benchmark->RunAsync();
  Wait(first);
  Wait(second);
  EXPECT_EQ(benchmark->Durations().size(), 1u);
  EXPECT_GT(benchmark->AverageMilliseconds(), 0);
  // The job starts its two writes from its own thread.
  EXPECT_EQ(store_->writes, 2);
  EXPECT_EQ(store_->writesFromPoolOrMain, 0);
}

}  // namespace
}  // namespace velkaro::test
