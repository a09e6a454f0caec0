/*
 * Tests when regained connectivity starts a background run, and how a run waits for the tasks its
 * handlers add. The fixture registers one service with the process-wide locator and subscribes a
 * counting handler to it. The connectivity tests store a last-sync date, signal a change, then
 * look at the count or at the task which that handler completes. The other tests call RunAsync
 * directly, and two of them hold a task open to see that the run does not end early.
 */
#include "server/BackgroundWorkService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/async/Wait.h"
#include "platform/cache/CacheStore.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeZone.h"
#include "platform/ios/app/Connectivity.h"
#include "platform/locator/Locator.h"
#include "server/database/LastSyncEntry.h"
#include "settings/AppObjectCache.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::async::TaskCompletionSource;
using platform::async::Wait;
using platform::core::DateTime;
using platform::core::TimeSpan;

class BackgroundWorkServiceTest : public ::testing::Test {
 protected:
  BackgroundWorkServiceTest() {
    Wait(AppObjectCache::UserAccount().Invalidate(std::string(LastSyncEntry::Key)));
    // service_ exists by now, as member initialisers run before this body. OnConnectivityChanged
    // is static and is handed no instance, so this registration ties it to the service being
    // counted.
    platform::locator::Locator::Current().RegisterConstant<IBackgroundWorkService>(service_);
    counting_ = service_->WorkRequested().Subscribe([this](const DeferralEventArgs&) {
      ++runs_;
      // The table test runs the work once per zone, three times in all, so the source must accept
      // being completed again.
      ran_.TrySetResult();
    });
  }
  ~BackgroundWorkServiceTest() override {
    // Locator, clock, time zone and connectivity are shared by the process, so they are put back
    // for the tests that follow.
    platform::locator::Locator::Current().Reset();
    platform::core::SetCurrentClock(nullptr);
    platform::core::SetLocalTimeZone(nullptr);
    platform::ios::Connectivity::Current().SetConnected(true);
  }

  static void PutLastSync(std::optional<TimeSpan> ago) {
    if (!ago) {
      Wait(AppObjectCache::UserAccount().Invalidate(std::string(LastSyncEntry::Key)));
      return;
    }
    // Built from UTC ticks and marked as UTC, so the stored instant does not depend on the local
    // zone a test has set.
    const DateTime serverDate(DateTime::UtcNow().Ticks() - ago->Ticks(),
                              platform::core::DateTimeKind::Utc);
    Wait(AppObjectCache::UserAccount().Insert(std::string(LastSyncEntry::Key), serverDate));
  }

  std::shared_ptr<BackgroundWorkService> service_ = std::make_shared<BackgroundWorkService>();
  std::atomic<int> runs_{0};
  TaskCompletionSource<> ran_;
  // Declared last and so destroyed first, before the counter and the task source that its handler
  // uses.
  platform::core::Connection counting_;
};

TEST_F(BackgroundWorkServiceTest, RegainedConnectivityRunsTheWorkOnlyWhenTheLastSyncIsStale) {
  struct Case {
    const char* Name;
    bool IsConnected;
    std::optional<TimeSpan> LastSyncAgo;
    int Runs;
  };
  const Case cases[] = {
      {"lost", false, TimeSpan::FromHours(3), 0},
      {"regained, never synchronised", true, std::nullopt, 0},
      {"regained within the window", true, TimeSpan::FromMinutes(20), 0},
      {"regained after the window", true, TimeSpan::FromMinutes(40), 1},
  };
  platform::async::VirtualClock::Install();
  // The ages are minutes and the zone offsets hours: mistaking the 20-minute-old date for local
  // time would move it by five hours and, in one of the zones, make it look stale.
  for (const double zoneHours : {0.0, -5.0, 5.0}) {
    platform::core::SetLocalTimeZone(
        platform::core::TimeZone::Fixed(TimeSpan::FromHours(zoneHours)));
    for (const Case& c : cases) {
      runs_ = 0;
      PutLastSync(c.LastSyncAgo);
      Wait(BackgroundWorkService::OnConnectivityChanged({c.IsConnected}));
      EXPECT_EQ(runs_, c.Runs) << c.Name << ", zone " << zoneHours;
    }
  }
}

TEST_F(BackgroundWorkServiceTest, TheDevicesConnectivityReachesTheHandler) {
  PutLastSync(TimeSpan::FromHours(1));
  // Going offline first makes the next call a change of state.
  platform::ios::Connectivity::Current().SetConnected(false);
  platform::ios::Connectivity::Current().SetConnected(true);
  EXPECT_TRUE(platform::async::WaitFor(ran_.GetTask(), TimeSpan::FromSeconds(30)));
}

TEST_F(BackgroundWorkServiceTest, WithoutHandlersTheRunCompletesAtOnce) {
  counting_.Disconnect();
  EXPECT_TRUE(service_->RunAsync().IsCompletedSuccessfully());
}

TEST_F(BackgroundWorkServiceTest, TheRunEndsAfterEveryTaskWithTheFirstFailure) {
  TaskCompletionSource<> slow;
  const auto slowHandler = service_->WorkRequested().Subscribe(
      [&slow](const DeferralEventArgs& args) { args.AddTask(slow.GetTask()); });
  const auto failingHandler =
      service_->WorkRequested().Subscribe([](const DeferralEventArgs& args) {
        args.AddTask(Task<>::FromError(std::runtime_error("fast failure")));
      });
  const Task<> run = service_->RunAsync();
  // One task has already failed, yet the run stays open until the slow one ends.
  EXPECT_FALSE(run.IsCompleted());
  slow.SetResult();
  EXPECT_THROW(Wait(run), std::runtime_error);
}

// A handler that throws counts as failed work: the handlers after it still start, and the run
// still waits for the work that is under way.
TEST_F(BackgroundWorkServiceTest, AThrowingHandlerStopsNeitherTheOtherHandlersNorTheWait) {
  TaskCompletionSource<> slow;
  bool laterStarted = false;
  const auto slowHandler = service_->WorkRequested().Subscribe(
      [&slow](const DeferralEventArgs& args) { args.AddTask(slow.GetTask()); });
  const auto throwingHandler = service_->WorkRequested().Subscribe(
      [](const DeferralEventArgs&) { throw std::runtime_error("handler failure"); });
  const auto laterHandler =
      service_->WorkRequested().Subscribe([&laterStarted](const DeferralEventArgs& args) {
        laterStarted = true;
        // A logic_error is not a runtime_error, so the type expected at the end shows that the
        // earlier handler's failure is the one reported.
        args.AddTask(Task<>::FromError(std::logic_error("later failure")));
      });
  const Task<> run = service_->RunAsync();
  EXPECT_TRUE(laterStarted);
  EXPECT_FALSE(run.IsCompleted());
  slow.SetResult();
  EXPECT_THROW(Wait(run), std::runtime_error);
}

}  // namespace
}  // namespace velkaro::test
