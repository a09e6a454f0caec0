/*
 * Exercises how work and values travel between threads and through time: schedulers, ObserveOn,
 * Merge and Throttle. Timing tests put a virtual clock in place of real waiting, so a delay passes
 * when the test advances time or runs the main loop for a given span. Threading tests count how
 * many callers are inside the observer to catch overlapping calls. The main-thread scheduler, the
 * default timer and the current clock are shared by the process, so a test that replaces one has
 * to clear it before it ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Merge.h"
#include "platform/rx/ObserveOn.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Throttle.h"
#include "platform/rx/VirtualTimeScheduler.h"

namespace platform::rx {
namespace {

using core::TimeSpan;

TEST(SchedulingTest, VirtualTimeRunsWorkAtItsDueTimeInOrder) {
  VirtualTimeScheduler scheduler;
  std::vector<std::string> ran;
  // The latest work is scheduled first, so due time must decide the order; the two entries at 1 s
  // tie and must keep the order in which they were scheduled.
  scheduler.ScheduleAfter(TimeSpan::FromSeconds(2), [&] { ran.push_back("2s"); });
  scheduler.ScheduleAfter(TimeSpan::FromSeconds(1), [&] { ran.push_back("1s-a"); });
  scheduler.ScheduleAfter(TimeSpan::FromSeconds(1), [&] { ran.push_back("1s-b"); });
  Disposable cancelled =
      scheduler.ScheduleAfter(TimeSpan::FromSeconds(1), [&] { ran.push_back("x"); });
  cancelled.Dispose();
  scheduler.AdvanceBy(TimeSpan::FromMilliseconds(999));
  EXPECT_TRUE(ran.empty());
  // One step from 999 ms to 5999 ms passes both due times, 1000 and 2000 ms, so the ordering has
  // to come from the scheduler and not from separate advances.
  scheduler.AdvanceBy(TimeSpan::FromSeconds(5));
  EXPECT_EQ(ran, (std::vector<std::string>{"1s-a", "1s-b", "2s"}));
  // Time ends at the full distance advanced, not at the due time of the last work, 2000 ms.
  EXPECT_EQ(scheduler.Now(), TimeSpan::FromMilliseconds(5999));
}

TEST(SchedulingTest, MainThreadSchedulerAlwaysQueues) {
  std::vector<int> order;
  // Had the action run inline, the order would be 2, 1. Queuing lets the caller finish its own
  // step first.
  Schedulers::MainThread()->Schedule([&] { order.push_back(2); });
  order.push_back(1);
  async::MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SchedulingTest, ObserveOnMovesDeliveryToTheSchedulerInOrder) {
  Subject<int> subject;
  std::vector<int> seen;
  bool completed = false;
  const auto subscription =
      (subject | ObserveOn(Schedulers::MainThread()))
          .Subscribe([&](int v) { seen.push_back(v); }, {}, [&] { completed = true; });
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) subject.OnNext(i);
    subject.OnCompleted();
  });
  // After the join all 100 values and the completion have been emitted, yet nothing may have
  // arrived, because the main loop has not run.
  producer.join();
  EXPECT_TRUE(seen.empty());
  async::MainLoop::Instance().RunUntilIdle();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
  EXPECT_TRUE(completed);
}

TEST(SchedulingTest, ObserveOnTaskPoolKeepsOrderAndNeverOverlaps) {
  Subject<int> subject;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<int> seen;
  std::atomic<bool> done{false};
  const auto subscription = (subject | ObserveOn(Schedulers::TaskPool()))
                                .Subscribe(
                                    [&](int v) {
                                      // fetch_add returns the count before the increment, so
                                      // anything but 0 means another thread is still inside this
                                      // handler.
                                      if (inside.fetch_add(1) != 0) overlapped = true;
                                      // The vector has no lock of its own and relies on ObserveOn
                                      // to make calls one after another, even when they run on
                                      // different pool threads.
                                      seen.push_back(v);
                                      inside.fetch_sub(1);
                                    },
                                    {}, [&] { done = true; });
  for (int i = 0; i < 1000; ++i) subject.OnNext(i);
  subject.OnCompleted();
  while (!done) std::this_thread::yield();
  // Completion comes after the last value, and the atomic flag it sets orders the pool's writes to
  // seen before the reads below.
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(seen.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(seen[i], i);
}

// Refuses its first work, as a scheduler that is shutting down would, then runs work at once.
class RefusingScheduler final : public IScheduler {
 public:
  // exchange returns the previous flag: the first call gets false and throws, later calls get true
  // and run the action inline.
  Disposable Schedule(std::function<void()> action) override {
    if (!refused_.exchange(true)) throw core::InvalidOperationError("The scheduler has stopped.");
    action();
    return {};
  }
  // The delay is dropped, so delayed work shares the same single refusal and otherwise runs at
  // once.
  Disposable ScheduleAfter(TimeSpan, std::function<void()> action) override {
    return Schedule(std::move(action));
  }
  TimeSpan Now() const override { return {}; }

 private:
  std::atomic<bool> refused_{false};
};

TEST(SchedulingTest, ObserveOnTurnsAFailingScheduleIntoAnError) {
  Subject<int> subject;
  std::vector<int> seen;
  std::exception_ptr error;
  Disposable subscription = (subject | ObserveOn(std::make_shared<RefusingScheduler>()))
                                .Subscribe([&](int v) { seen.push_back(v); },
                                           [&](std::exception_ptr e) { error = std::move(e); });
  // The scheduler throws inside this call. ObserveOn has to catch that and pass it to the error
  // handler instead of letting it reach the emitter.
  EXPECT_NO_THROW(subject.OnNext(1));
  ASSERT_TRUE(error);
  EXPECT_THROW(std::rethrow_exception(error), core::InvalidOperationError);
  // By now the scheduler accepts work and runs it inline, so an empty list shows that the stream
  // is over, not that work was refused again.
  subject.OnNext(2);  // the stream has ended with the error
  EXPECT_TRUE(seen.empty());
}

TEST(SchedulingTest, MergeNeverCallsTheObserverFromTwoThreadsAtOnce) {
  Subject<int> a;
  Subject<int> b;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  int count = 0;
  const auto subscription = Merge(a, b).Subscribe([&](int) {
    if (inside.fetch_add(1) != 0) overlapped = true;
    // A plain int is enough only while Merge serializes its two sources; overlapping increments
    // could also be lost and leave the count below 20000 + 20000.
    ++count;
    inside.fetch_sub(1);
  });
  std::thread first([&] {
    for (int i = 0; i < 20000; ++i) a.OnNext(i);
  });
  std::thread second([&] {
    for (int i = 0; i < 20000; ++i) b.OnNext(i);
  });
  first.join();
  second.join();
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(count, 40000);
}

// Gives the throttle tests a source, a record of what came through and a virtual scheduler, which
// is held by shared_ptr because Throttle shares it with the test.
class ThrottleTest : public ::testing::Test {
 protected:
  std::shared_ptr<VirtualTimeScheduler> time = std::make_shared<VirtualTimeScheduler>();
  Subject<std::string> text;
  std::vector<std::string> seen;
};

TEST_F(ThrottleTest, PassesAValueOnlyAfterAQuietPeriod) {
  const auto subscription =
      (text | Throttle(TimeSpan::FromMilliseconds(500), time)).Subscribe([&](const std::string& v) {
        seen.push_back(v);
      });
  // "a" at 0 ms would be due at 500, but "ab" at 300 replaces it and restarts the wait, moving the
  // due time to 800. At 799 nothing has arrived; the last millisecond releases "ab" alone.
  text.OnNext("a");
  time->AdvanceBy(TimeSpan::FromMilliseconds(300));
  text.OnNext("ab");
  time->AdvanceBy(TimeSpan::FromMilliseconds(499));
  EXPECT_TRUE(seen.empty());
  time->AdvanceBy(TimeSpan::FromMilliseconds(1));
  EXPECT_EQ(seen, std::vector<std::string>{"ab"});
  text.OnNext("abc");
  time->AdvanceBy(TimeSpan::FromSeconds(1));
  EXPECT_EQ(seen, (std::vector<std::string>{"ab", "abc"}));
}

TEST_F(ThrottleTest, CompletionDeliversTheWaitingValueFirst) {
  bool completed = false;
  const auto subscription = (text | Throttle(TimeSpan::FromMilliseconds(500), time))
                                .Subscribe([&](const std::string& v) { seen.push_back(v); }, {},
                                           [&] {
                                             // Checked inside the handler, because a check after
                                             // OnCompleted could not tell whether the value came
                                             // before or after the completion.
                                             EXPECT_EQ(seen, std::vector<std::string>{"last"});
                                             completed = true;
                                           });
  text.OnNext("last");
  text.OnCompleted();
  EXPECT_TRUE(completed);
  // Passes the original due time of 500 ms to show that the value handed over at completion is not
  // delivered a second time.
  time->AdvanceBy(TimeSpan::FromSeconds(1));
  EXPECT_EQ(seen, std::vector<std::string>{"last"});
}

TEST_F(ThrottleTest, DisposingDropsTheWaitingValue) {
  core::Connection subscription =
      (text | Throttle(TimeSpan::FromMilliseconds(500), time)).Subscribe([&](const std::string& v) {
        seen.push_back(v);
      });
  text.OnNext("a");
  subscription.Disconnect();
  time->AdvanceBy(TimeSpan::FromSeconds(1));
  EXPECT_TRUE(seen.empty());
  // An empty queue shows that disconnecting removed the timer work itself, rather than leaving it
  // to fire and be ignored.
  EXPECT_EQ(time->PendingCount(), 0u);
}

TEST_F(ThrottleTest, WithoutSchedulerDeliversOnTheMainThreadOrThePoolAsWhereItWasMade) {
  // The main-thread scheduler and the timer under the pool's delays run on virtual time here.
  auto timer = std::make_shared<VirtualTimeScheduler>();
  Schedulers::SetMainThread(time);
  Schedulers::SetDefaultTimer(timer);
  // The scheduler is chosen where Throttle is called, not where it is subscribed: both operators
  // are subscribed on the test's thread below, and only the thread that made them differs.
  auto madeOnMain = Throttle(TimeSpan::FromMilliseconds(300));
  std::optional<decltype(madeOnMain)> madeElsewhere;
  std::thread([&] { madeElsewhere.emplace(Throttle(TimeSpan::FromMilliseconds(300))); }).join();

  core::Connection onMain = (text | madeOnMain).Subscribe([&](const std::string& v) {
    EXPECT_TRUE(async::MainLoop::IsMainThread());
    seen.push_back(v);
  });
  text.OnNext("a");
  time->AdvanceBy(TimeSpan::FromMilliseconds(300));
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
  // Disconnected before "b" is emitted, so the first subscription takes no part in the second
  // half.
  onMain.Disconnect();

  std::promise<bool> deliveredOnMain;
  core::Connection elsewhere = (text | *madeElsewhere).Subscribe([&](const std::string&) {
    // A promise accepts one result and throws on a second, so exactly one value may reach this
    // handler.
    deliveredOnMain.set_value(async::MainLoop::IsMainThread());
  });
  text.OnNext("b");
  // Advancing the timer only releases the delayed work; delivery then happens on a pool thread in
  // real time, hence the bounded wait on the future.
  timer->AdvanceBy(TimeSpan::FromMilliseconds(300));
  std::future<bool> delivered = deliveredOnMain.get_future();
  ASSERT_EQ(delivered.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_FALSE(delivered.get());
  elsewhere.Disconnect();
  // Takes the virtual schedulers out again, so that later tests do not queue work on a clock
  // nobody advances.
  Schedulers::SetMainThread(nullptr);
  Schedulers::SetDefaultTimer(nullptr);
}

TEST(ThrottleOnMainThreadTest, AnInitialValueIsDeliveredOnTheMainThreadAfterTheQuietPeriod) {
  const auto clock = async::VirtualClock::Install();
  // The subject hands its current value, here nullopt, to a new observer, so subscribing alone
  // starts the quiet period: nothing at 999 ms, one delivery at 1000.
  BehaviorSubject<std::optional<std::string>> searchText(std::nullopt);
  int searches = 0;
  const auto subscription =
      (searchText | Throttle(TimeSpan::FromSeconds(1), Schedulers::MainThread()))
          .Subscribe([&](const std::optional<std::string>&) {
            EXPECT_TRUE(async::MainLoop::IsMainThread());
            ++searches;
          });
  async::MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(999));
  EXPECT_EQ(searches, 0);
  async::MainLoop::Instance().RunFor(TimeSpan::FromMilliseconds(1));
  EXPECT_EQ(searches, 1);
  core::SetCurrentClock(nullptr);
}

}  // namespace
}  // namespace platform::rx
