/*
 * Checks the push streams: how a subscription starts and ends, what each operator passes on, and
 * where failures go. Most tests drive a subject or a range by hand and compare the recorded
 * deliveries with an expected vector. Because these sources deliver inside the call that feeds
 * them, the results can be checked right after it. The last test brings in a second thread, to
 * show that a stream can be fed while one of its observers is still busy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/UnhandledError.h"
#include "platform/core/Error.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Filter.h"
#include "platform/rx/Map.h"
#include "platform/rx/Merge.h"
#include "platform/rx/NotifyingObject.h"
#include "platform/rx/ObservableFactories.h"
#include "platform/rx/Property.h"
#include "platform/rx/Skip.h"
#include "platform/rx/Subject.h"

namespace platform::rx {
namespace {

TEST(ObservableTest, DisposingStopsDelivery) {
  Subject<int> subject;
  std::vector<int> seen;
  core::Connection subscription = subject.Subscribe([&](int v) { seen.push_back(v); });
  subject.OnNext(1);
  subscription.Disconnect();
  subject.OnNext(2);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_FALSE(subject.HasObservers());
}

// Leaving the scope has the same effect as Disconnect: a discarded handle would end its
// subscription at once, so callers have to keep it.
TEST(ObservableTest, DroppingTheHandleEndsTheSubscription) {
  Subject<int> subject;
  std::vector<int> seen;
  {
    auto subscription = subject.Subscribe([&](int v) { seen.push_back(v); });
    subject.OnNext(1);
  }
  subject.OnNext(2);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_FALSE(subject.HasObservers());
}

// The subscriber passes no error handler, so the failure goes to the process-wide unhandled error
// event instead of being thrown out of OnError.
TEST(ObservableTest, FailureWithoutErrorHandlerIsReportedNotThrown) {
  std::vector<std::string> reported;
  core::Connection connection =
      async::UnhandledError().Subscribe([&](const async::UnhandledErrorArgs& args) {
        reported.push_back(core::MessageOf(args.Error));
      });
  Subject<int> subject;
  const auto subscription = subject.Subscribe([](int) {});
  EXPECT_NO_THROW(subject.OnError(std::make_exception_ptr(std::runtime_error("lost"))));
  EXPECT_EQ(reported, std::vector<std::string>{"lost"});
}

TEST(ObservableTest, NothingIsDeliveredAfterTheEnd) {
  int values = 0;
  int ends = 0;
  // The source breaks the protocol on purpose by going on after its completion. The observer
  // passed to it has to drop the later calls.
  Observable<int> misbehaving([](Observer<int> observer) {
    observer.OnCompleted();
    observer.OnNext(1);
    observer.OnError(std::make_exception_ptr(std::runtime_error("late")));
    observer.OnCompleted();
    return Disposable();
  });
  // Errors and completions share one counter, so a second ending of either kind would make it 2.
  const auto subscription = misbehaving.Subscribe(
      [&](int) { ++values; }, [&](std::exception_ptr) { ++ends; }, [&] { ++ends; });
  EXPECT_EQ(values, 0);
  EXPECT_EQ(ends, 1);
}

TEST(ObservableTest, CompositeDisposesEverythingItHolds) {
  Subject<int> subject;
  int seen = 0;
  {
    CompositeDisposable subscriptions;
    subscriptions.Add(subject.Subscribe([&](int) { ++seen; }));
    subscriptions.Add(subject.Subscribe([&](int) { ++seen; }));
    subject.OnNext(1);
  }
  subject.OnNext(2);
  // One value reached two observers, which gives 2. The value sent after the scope closed adds
  // nothing.
  EXPECT_EQ(seen, 2);

  CompositeDisposable disposed;
  disposed.Dispose();
  // Adding to a composite that is already disposed ends the new subscription immediately rather
  // than storing it, so the count stays at 2.
  disposed.Add(subject.Subscribe([&](int) { ++seen; }));
  subject.OnNext(3);
  EXPECT_EQ(seen, 2);
}

TEST(ObservableTest, MapAndFilterCompose) {
  std::vector<std::string> seen;
  const auto subscription = (FromRange(std::vector<int>{1, 2, 3, 4}) |
                             Filter([](int v) { return v % 2 == 0; }) | Map([](int v) {
                               return std::to_string(v * 10);
                             })).Subscribe([&](const std::string& v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<std::string>{"20", "40"}));
}

// The range replays from its first value for both subscriptions. Skipping 2 of 3 values leaves 3,
// and skipping 5 delivers no value but still completes.
TEST(ObservableTest, SkipLeavesOutTheFirstValuesOfEachSubscription) {
  const auto source = FromRange(std::vector<int>{1, 2, 3});
  const std::vector<std::pair<std::size_t, std::vector<int>>> cases = {
      {0, {1, 2, 3}}, {2, {3}}, {5, {}}};
  for (const auto& [count, expected] : cases) {
    for (int subscription = 0; subscription < 2; ++subscription) {
      std::vector<int> seen;
      bool completed = false;
      const auto connection =
          (source | Skip(count))
              .Subscribe([&](int v) { seen.push_back(v); }, {}, [&] { completed = true; });
      EXPECT_EQ(seen, expected);
      EXPECT_TRUE(completed);
    }
  }
}

// The value 2 makes the selector throw. That becomes the stream's error and ends the subscription,
// so 3 is not delivered and just the first value counts.
TEST(ObservableTest, ThrowingSelectorEndsTheStreamWithItsFailure) {
  Subject<int> subject;
  std::string failure;
  int values = 0;
  const auto subscription =
      (subject | Map([](int v) {
         if (v == 2) throw std::runtime_error("bad value");
         return v;
       }))
          .Subscribe([&](int) { ++values; },
                     [&](std::exception_ptr error) { failure = core::MessageOf(error); });
  subject.OnNext(1);
  subject.OnNext(2);
  subject.OnNext(3);
  EXPECT_EQ(values, 1);
  EXPECT_EQ(failure, "bad value");
}

TEST(ObservableTest, FromRangeFailureWhileEvaluatingEndsWithError) {
  // The view is lazy: the transform runs while the values are being delivered, so 1 and 2 arrive
  // before the third element throws.
  auto rows = std::vector<int>{1, 2, 3} | std::views::transform([](int v) {
                if (v == 3) throw std::runtime_error("row 3");
                return v;
              });
  std::vector<int> seen;
  std::string failure;
  bool completed = false;
  const auto subscription =
      FromRange(std::move(rows))
          .Subscribe([&](int v) { seen.push_back(v); },
                     [&](std::exception_ptr e) { failure = core::MessageOf(e); },
                     [&] { completed = true; });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(failure, "row 3");
  EXPECT_FALSE(completed);
}

// A failure in the subscriber's own value handler differs from a failure of the stream: it travels
// up to whoever emitted the value and must not come back through the subscriber's error handler.
TEST(ObservableTest, ASubscribersOwnFailureReachesTheCallerAsInTheOperators) {
  struct Rejected : std::runtime_error {
    Rejected() : std::runtime_error("rejected") {}
  };
  Subject<int> subject;
  const std::vector<Observable<int>> sources{FromRange(std::vector<int>{1, 2}),
                                             subject | Map([](int v) { return v; }),
                                             subject | Filter([](int) { return true; })};
  for (const Observable<int>& source : sources) {
    int values = 0;
    int failures = 0;
    // Covers both places the exception can come from. The range emits inside Subscribe, while the
    // two subject-based sources emit in the OnNext call.
    auto subscribeAndEmit = [&] {
      auto subscription = source.Subscribe(
          [&](int) {
            ++values;
            throw Rejected();
          },
          [&](std::exception_ptr) { ++failures; });
      subject.OnNext(1);
    };
    EXPECT_THROW(subscribeAndEmit(), Rejected);
    // For the range this also shows that emission stops at the throw, as its second value is not
    // delivered.
    EXPECT_EQ(values, 1);
    EXPECT_EQ(failures, 0);
  }
}

TEST(ObservableTest, FromEventDeliversEveryRaiseUntilDisposed) {
  struct Changed {
    int Value;
  };
  core::Event<Changed> event;
  std::vector<int> seen;
  core::Connection subscription =
      FromEvent(event).Subscribe([&](const Changed& c) { seen.push_back(c.Value); });
  event.Raise({1});
  subscription.Disconnect();
  event.Raise({2});
  EXPECT_EQ(seen, std::vector<int>{1});
  // Disposing also removes the handler from the event, so no dead handler stays registered.
  EXPECT_FALSE(event.HasHandlers());
}

TEST(ObservableTest, MergeInterleavesAndCompletesWhenAllHave) {
  Subject<int> a;
  Subject<int> b;
  std::vector<int> seen;
  bool completed = false;
  const auto subscription =
      Merge(a, b).Subscribe([&](int v) { seen.push_back(v); }, {}, [&] { completed = true; });
  a.OnNext(1);
  b.OnNext(2);
  a.OnCompleted();
  // One source has ended but the other may still emit, so the merged stream stays open until the
  // second completion.
  EXPECT_FALSE(completed);
  b.OnNext(3);
  b.OnCompleted();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(completed);
}

TEST(ObservableTest, MergeEndsAtTheFirstFailure) {
  Subject<int> a;
  Subject<int> b;
  int failures = 0;
  std::vector<int> seen;
  const auto subscription = Merge(a, b).Subscribe([&](int v) { seen.push_back(v); },
                                                  [&](std::exception_ptr) { ++failures; });
  // The first failure ends the merged stream, so both the later value and the later failure of the
  // other source are dropped.
  a.OnError(std::make_exception_ptr(std::runtime_error("a failed")));
  b.OnNext(1);
  b.OnError(std::make_exception_ptr(std::runtime_error("b failed")));
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(seen.empty());
}

// The 1 is overwritten by 2 before the second source has a value, so the first pair is "2x". The
// triple waits for the third source as well, and the final 3 then updates both.
TEST(ObservableTest, CombineLatestWaitsForEverySource) {
  Subject<int> a;
  Subject<std::string> b;
  Subject<bool> c;
  std::vector<std::string> pairs;
  std::vector<std::string> triples;
  const auto pairing = CombineLatest(a, b, [](int x, const std::string& y) {
                         return std::to_string(x) + y;
                       }).Subscribe([&](const std::string& v) { pairs.push_back(v); });
  const auto tripling = CombineLatest(a, b, c, [](int x, const std::string& y, bool z) {
                          return std::to_string(x) + y + (z ? "!" : "?");
                        }).Subscribe([&](const std::string& v) { triples.push_back(v); });
  a.OnNext(1);
  a.OnNext(2);
  b.OnNext("x");
  c.OnNext(true);
  a.OnNext(3);
  EXPECT_EQ(pairs, (std::vector<std::string>{"2x", "3x"}));
  EXPECT_EQ(triples, (std::vector<std::string>{"2x!", "3x!"}));
}

TEST(ObservableTest, CombineLatestCompletesWhenASourceEndsWithoutValue) {
  Subject<int> a;
  Subject<int> b;
  bool completed = false;
  const auto subscription = CombineLatest(a, b, [](int x, int y) {
                              return x + y;
                            }).Subscribe({}, {}, [&] { completed = true; });
  a.OnNext(1);
  // This source ended without a value, so no combination can ever form. The result completes at
  // once although the other source is still open.
  b.OnCompleted();
  EXPECT_TRUE(completed);
}

class Counter : public NotifyingObject {
 public:
  Property<int> Value{this, "Value"};
};

// The observer blocks inside its first delivery until another thread has fed the same stream. A
// stream that held a lock while calling its observers would keep the feeder waiting, and the two
// second limit would run out.
TEST(ObservableTest, AnObserverMayWaitForAnotherThreadThatFeedsTheSameStream) {
  Counter counter;
  BehaviorSubject<int> behavior(0);
  BehaviorSubject<int> other(0);
  Subject<int> left;
  Subject<int> right;
  struct Case {
    std::string Name;
    Observable<int> Stream;
    // Triggers the first delivery where subscribing alone gives none. Just the merge needs it,
    // since the other streams emit their current value on subscription.
    std::function<void()> Start;
    std::function<void()> Feed;
  };
  const std::vector<Case> cases{
      {"behavior subject", behavior, [] {}, [&] { behavior.OnNext(1); }},
      {"combine latest", CombineLatest(behavior, other, [](int a, int b) { return a + b; }), [] {},
       [&] { other.OnNext(2); }},
      {"merge", Merge(left, right), [&] { left.OnNext(1); }, [&] { right.OnNext(2); }},
      {"property", counter.Value.Changes(), [] {}, [&] { counter.Value.Set(3); }},
  };
  for (const Case& c : cases) {
    int deliveries = 0;
    bool fedInTime = false;
    // Outlives the observer, so a feeder blocked by the observer's delivery can end afterwards.
    std::future<void> feeding;
    const auto subscription = c.Stream.Subscribe([&](int) {
      // The second delivery is the one the feeder causes. It must not start another feeder or wait
      // again.
      if (++deliveries > 1) return;
      // The launch policy forces a real thread. A deferred task would not run during wait_for,
      // which would then never report ready.
      feeding = std::async(std::launch::async, c.Feed);
      fedInTime = feeding.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    });
    c.Start();
    // Waits for a late feeder too, before the counts are read. The first delivery must have
    // happened by now, because it is what assigns the future.
    feeding.wait();
    EXPECT_TRUE(fedInTime) << c.Name;
    EXPECT_EQ(deliveries, 2) << c.Name;
  }
}

}  // namespace
}  // namespace platform::rx
