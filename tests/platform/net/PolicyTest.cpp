/*
 * Tests the retry, circuit breaker and bulkhead policies one by one and then nested in a
 * PolicyWrap, along with the predicate that tells them which failures to handle. The fixture
 * installs a virtual clock, so waits and breaks end when a test advances it. Completion sources
 * act as gates that hold an action open until the test settles it, and call counts, states and
 * recorded callbacks are checked right after such a step, without sleeping.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CountedReply.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/Clock.h"
#include "platform/net/ApiError.h"
#include "platform/net/BulkheadPolicy.h"
#include "platform/net/CircuitBreakerPolicy.h"
#include "platform/net/HttpErrors.h"
#include "platform/net/PolicyErrors.h"
#include "platform/net/PolicyWrap.h"
#include "platform/net/RetryPolicy.h"
#include "platform/net/TransientFailure.h"

namespace platform::net::tests {
namespace {

using async::Task;
using async::TaskCompletionSource;
using core::TimeSpan;

const TimeSpan OneSecond = TimeSpan::FromSeconds(1.0);

ApiError Status(int status) {
  return ApiError(HttpMethod::Get, "https://h/x", status, "", {}, "body");
}

// An action that fails with a handled error for its first `failures` calls, then gives its
// call number.
struct Flaky {
  int Failures;
  // Shared, so that any copy a policy makes of the action raises the count the test reads through
  // its own object. It also lets the const call operator change the count.
  std::shared_ptr<int> Calls = std::make_shared<int>(0);
  Task<int> operator()() const {
    ++*Calls;
    if (*Calls <= Failures) return Task<int>::FromError(HttpRequestError("down"));
    return Task<int>::FromResult(*Calls);
  }
};

// Runs on a thread of its own: continuations that avoid the main thread then resume inline
// where the clock is advanced or a gate is opened, so every step is deterministic.
template <class F>
void OffMain(F body) {
  // Joining before the return keeps the locals that body captures by reference alive. Nothing may
  // be thrown out of body, as std::thread would then call std::terminate.
  std::thread(body).join();
}

class PolicyTest : public ::testing::Test {
 protected:
  void SetUp() override { clock = async::VirtualClock::Install(); }
  void TearDown() override { core::SetCurrentClock(nullptr); }

  std::shared_ptr<async::VirtualClock> clock;
};

TEST(TransientFailureTest, HandlesTransportFailuresAndServerSideStatusesOnly) {
  // Of the 4xx statuses here, 408 and 429 count as transient while 401 and 404 do not. The
  // policies' own refusals are not transient either, so a retry around a breaker or bulkhead
  // passes them on at once.
  const std::pair<std::exception_ptr, bool> cases[] = {
      {std::make_exception_ptr(HttpRequestError("refused")), true},
      {std::make_exception_ptr(HttpTimeoutError("slow")), true},
      {std::make_exception_ptr(Status(500)), true},
      {std::make_exception_ptr(Status(503)), true},
      {std::make_exception_ptr(Status(408)), true},
      {std::make_exception_ptr(Status(429)), true},
      {std::make_exception_ptr(Status(401)), false},
      {std::make_exception_ptr(Status(404)), false},
      {std::make_exception_ptr(RequestCanceledError()), false},
      {std::make_exception_ptr(BrokenCircuitError()), false},
      {std::make_exception_ptr(BulkheadRejectedError()), false},
      {std::make_exception_ptr(std::runtime_error("other")), false},
      {nullptr, false},
  };
  for (const auto& [failure, transient] : cases) {
    EXPECT_EQ(IsTransientFailure(failure), transient) << core::MessageOf(failure);
  }
}

TEST_F(PolicyTest, RetryWaitsBeforeEachAttemptAndReportsIt) {
  OffMain([&] {
    std::vector<std::pair<TimeSpan, int>> retries;
    RetryPolicy retry(
        IsTransientFailure, 3, [](int) { return OneSecond; },
        [&](const std::exception_ptr&, TimeSpan wait, int attempt) {
          retries.emplace_back(wait, attempt);
        });
    // Two failures mean three calls: one at 0 s, run before ExecuteAsync returns, one at 1 s and
    // one at 2 s. The third returns its own number, 3.
    const Flaky flaky{2};
    const Task<int> result = retry.ExecuteAsync(flaky);

    EXPECT_EQ(*flaky.Calls, 1);
    clock->Advance(TimeSpan::FromMilliseconds(999));
    EXPECT_EQ(*flaky.Calls, 1);
    clock->Advance(TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(*flaky.Calls, 2);
    clock->Advance(OneSecond);
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_EQ(result.Result(), 3);
    EXPECT_EQ(retries, (std::vector<std::pair<TimeSpan, int>>{{OneSecond, 1}, {OneSecond, 2}}));
  });
}

TEST_F(PolicyTest, RetryGivesUpAfterItsRetriesAndNeverRetriesUnhandledFailures) {
  OffMain([&] {
    RetryPolicy retry(IsTransientFailure, 3, [](int) { return OneSecond; });
    const Flaky always{100};
    const Task<int> exhausted = retry.ExecuteAsync(always);
    // One first call plus three retries makes 4. The last two of the five advances find nothing
    // left to run.
    for (int i = 0; i < 5; ++i) clock->Advance(OneSecond);
    EXPECT_EQ(*always.Calls, 4);
    EXPECT_THROW(exhausted.Result(), HttpRequestError);

    int calls = 0;
    const Task<> notFound = retry.ExecuteAsync([&calls] {
      ++calls;
      return Task<>::FromError(Status(404));
    });
    // A 404 is not handled, so the action runs once and its own ApiError comes out with no clock
    // advance.
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(notFound.Result(), ApiError);
  });
}

TEST_F(PolicyTest, BreakerOpensAfterConsecutiveFailuresAndTestsOneTrialAfterTheBreak) {
  OffMain([&] {
    std::vector<std::string> events;
    CircuitBreakerPolicy breaker(
        IsTransientFailure, 3, OneSecond,
        [&](const std::exception_ptr&, TimeSpan duration) {
          events.push_back("break " + duration.ToString());
        },
        [&] { events.push_back("reset"); });
    const Flaky failing{3};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(breaker.ExecuteAsync(failing).IsFaulted());
    EXPECT_EQ(breaker.State(), CircuitState::Open);
    EXPECT_EQ(events, std::vector<std::string>{"break 00:00:01"});

    // Refused without running the action.
    const Task<int> refused = breaker.ExecuteAsync(failing);
    EXPECT_THROW(refused.Result(), BrokenCircuitError);
    EXPECT_EQ(*failing.Calls, 3);

    clock->Advance(OneSecond);
    EXPECT_EQ(breaker.State(), CircuitState::HalfOpen);
    // The unfinished trial keeps the breaker half-open, so a second call in the meantime is
    // refused. Had it run, failing would have returned 4 instead of throwing.
    TaskCompletionSource<> trial;
    const Task<> trialRun = breaker.ExecuteAsync([trial] { return trial.GetTask(); });
    EXPECT_THROW(breaker.ExecuteAsync(failing).Result(), BrokenCircuitError);
    trial.SetResult();
    EXPECT_TRUE(trialRun.IsCompletedSuccessfully());
    EXPECT_EQ(breaker.State(), CircuitState::Closed);
    EXPECT_EQ(events, (std::vector<std::string>{"break 00:00:01", "reset"}));
  });
}

TEST_F(PolicyTest, BreakerReopensOnAFailedTrialAndCountsOnlyConsecutiveHandledFailures) {
  OffMain([&] {
    int breaks = 0;
    CircuitBreakerPolicy breaker(IsTransientFailure, 3, OneSecond,
                                 [&](const std::exception_ptr&, TimeSpan) { ++breaks; });
    const auto fail = [] { return Task<>::FromError(HttpTimeoutError("slow")); };
    const auto succeed = [] { return Task<>::Completed(); };
    const auto unhandled = [] { return Task<>::FromError(Status(404)); };

    // The count of handled failures goes 1, 2, 0, 1, 1, 2 and, after the check, 3. The success
    // clears it. The 404 neither adds to it, which would open the circuit one call early, nor
    // clears it, which would leave it at 2 after the last failure.
    breaker.ExecuteAsync(fail);
    breaker.ExecuteAsync(fail);
    breaker.ExecuteAsync(succeed);
    breaker.ExecuteAsync(fail);
    breaker.ExecuteAsync(unhandled);
    breaker.ExecuteAsync(fail);
    EXPECT_EQ(breaker.State(), CircuitState::Closed);
    breaker.ExecuteAsync(fail);
    EXPECT_EQ(breaker.State(), CircuitState::Open);

    clock->Advance(OneSecond);
    // One failed trial reopens the circuit, without three in a row, and its caller gets the
    // action's own error, not BrokenCircuitError. That makes the second break.
    EXPECT_THROW(breaker.ExecuteAsync(fail).Result(), HttpTimeoutError);
    EXPECT_EQ(breaker.State(), CircuitState::Open);
    EXPECT_EQ(breaks, 2);
  });
}

TEST_F(PolicyTest, BulkheadRunsThreeAtOnceQueuesInOrderAndRejectsBeyondTheQueue) {
  OffMain([&] {
    BulkheadPolicy bulkhead(3, 999);
    // Three runs that start at once plus 999 in the queue make 1002, so the next call is number
    // 1003 and is rejected.
    std::vector<TaskCompletionSource<>> gates(3 + 999);
    std::vector<int> started;
    std::vector<Task<>> runs;
    for (int i = 0; i < static_cast<int>(gates.size()); ++i) {
      runs.push_back(bulkhead.ExecuteAsync([i, &gates, &started] {
        started.push_back(i);
        return gates[static_cast<size_t>(i)].GetTask();
      }));
    }
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(bulkhead.QueuedCount(), 999);

    const Task<> rejected = bulkhead.ExecuteAsync([] { return Task<>::Completed(); });
    EXPECT_THROW(rejected.Result(), BulkheadRejectedError);

    gates[1].SetResult();
    EXPECT_EQ(started.back(), 3);
    // A failure must give up its slot just as a success does, or the queue would stall: run 4
    // starts here.
    gates[0].SetError(std::make_exception_ptr(HttpRequestError("down")));
    EXPECT_EQ(started.back(), 4);
    EXPECT_THROW(runs[0].Result(), HttpRequestError);
    EXPECT_EQ(bulkhead.RunningCount(), 3);

    // Settling gate i frees one slot and starts run i + 3, so gate 2 starts run 5 and gate 998
    // starts 1001, the last. Strictly rising numbers in started then prove first-in, first-out
    // order.
    for (size_t i = 2; i < gates.size(); ++i) gates[i].TrySetResult();
    EXPECT_EQ(started.size(), gates.size());
    for (size_t i = 1; i < started.size(); ++i) EXPECT_LT(started[i - 1], started[i]);
    EXPECT_EQ(bulkhead.RunningCount(), 0);
    EXPECT_EQ(bulkhead.QueuedCount(), 0);
  });
}

class DownloadPolicyTest : public PolicyTest {
 protected:
  void SetUp() override {
    PolicyTest::SetUp();
    breaker = std::make_shared<CircuitBreakerPolicy>(
        IsTransientFailure, 3, OneSecond,
        [this](const std::exception_ptr&, TimeSpan) { log.push_back("break"); },
        [this] { log.push_back("reset"); });
    bulkhead = std::make_shared<BulkheadPolicy>(3, 999);
    // The first policy is the outermost: retry, then breaker, then bulkhead. Each attempt
    // therefore counts on its own in the breaker, and it holds a bulkhead slot while it runs but
    // not while the retry waits.
    policy = std::make_unique<PolicyWrap>(std::vector<std::shared_ptr<AsyncPolicy>>{
        std::make_shared<RetryPolicy>(
            IsTransientFailure, 3, [](int) { return OneSecond; },
            [this](const std::exception_ptr&, TimeSpan, int attempt) {
              log.push_back("retry " + std::to_string(attempt));
            }),
        breaker, bulkhead});
  }

  // Declared before the policies, so it is destroyed after the callbacks that write to it.
  std::vector<std::string> log;
  std::shared_ptr<CircuitBreakerPolicy> breaker;
  std::shared_ptr<BulkheadPolicy> bulkhead;
  std::unique_ptr<PolicyWrap> policy;
};

TEST_F(DownloadPolicyTest, ADownloadThatFailsTwiceStillSucceedsAfterTwoRetries) {
  OffMain([&] {
    const Flaky flaky{2};
    const Task<int> download = policy->ExecuteAsync(flaky);
    // The two failures bring the breaker to 2, one short of opening, and the success on the third
    // attempt clears the count.
    clock->Advance(OneSecond);
    clock->Advance(OneSecond);
    EXPECT_EQ(download.Result(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"retry 1", "retry 2"}));
    EXPECT_EQ(breaker->State(), CircuitState::Closed);
  });
}

TEST_F(DownloadPolicyTest, ADownloadsValueReachesItsOnlyAwaiterWithoutACopy) {
  OffMain([&] {
    TaskCompletionSource<CountedReply> source;
    const Task<std::size_t> counted =
        CountItems(policy->ExecuteAsync([&source] { return source.GetTask(); }));
    // The counter is static, so it is set to zero here. From now on a copy made on the way through
    // the bulkhead, breaker, retry or CountItems would show up in it.
    CountedReply::Copies = 0;
    std::move(source).TrySetResult(CountedReply({1, 2, 3}));
    ASSERT_TRUE(counted.IsCompleted());
    EXPECT_EQ(counted.Result(), 3U);
    EXPECT_EQ(CountedReply::Copies, 0);
  });
}

TEST_F(DownloadPolicyTest, ConcurrentDownloadsOfDifferentTypesShareOneBreaker) {
  OffMain([&] {
    TaskCompletionSource<std::string> a;
    TaskCompletionSource<int> b;
    TaskCompletionSource<std::vector<int>> c;
    TaskCompletionSource<double> d;
    const Task<std::string> first = policy->ExecuteAsync([a] { return a.GetTask(); });
    const Task<int> second = policy->ExecuteAsync([b] { return b.GetTask(); });
    const Task<std::vector<int>> third = policy->ExecuteAsync([c] { return c.GetTask(); });
    const Task<double> fourth = policy->ExecuteAsync([d] { return d.GetTask(); });
    // The first three fill the bulkhead although their result types differ; the fourth waits until
    // the first fails and frees a slot.
    EXPECT_EQ(bulkhead->QueuedCount(), 1);

    const auto down = std::make_exception_ptr(HttpRequestError("down"));
    // The breaker's count runs 1, 2, 0, 1 over these four steps, though each belongs to a
    // different download.
    a.SetError(down);
    b.SetError(down);
    d.SetResult(4.0);  // a success between failures starts the count again
    c.SetError(down);
    EXPECT_EQ(fourth.Result(), 4.0);
    EXPECT_EQ(breaker->State(), CircuitState::Closed);

    // The retries a second later fail again; counted together they open the circuit, and the
    // third download is refused rather than retried.
    clock->Advance(OneSecond);
    EXPECT_EQ(breaker->State(), CircuitState::Open);
    EXPECT_THROW(third.Result(), BrokenCircuitError);
    EXPECT_THROW(policy->ExecuteAsync([] { return Task<int>::FromResult(1); }).Result(),
                 BrokenCircuitError);
    // After the advance the first two downloads fail again and raise the count from 1 to 3. The
    // breaker sits inside the retry, so "break" is logged before the second "retry 2".
    EXPECT_EQ(log, (std::vector<std::string>{"retry 1", "retry 1", "retry 1", "retry 2", "break",
                                             "retry 2"}));
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());

    // The remaining retries meet the open circuit or a failed trial and give up.
    for (int i = 0; i < 3; ++i) clock->Advance(OneSecond);
    EXPECT_THROW(first.Result(), core::Error);
    EXPECT_THROW(second.Result(), core::Error);
  });
}

}  // namespace
}  // namespace platform::net::tests
