/*
 * Pins down what observers may expect from Subject and BehaviorSubject. A Subject passes values to
 * those subscribed at that moment, on the emitting thread, and tells latecomers only how the
 * stream ended. A BehaviorSubject also keeps its latest value and hands it over during Subscribe.
 * Further tests cover observers that unsubscribe, emit or throw while being called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Error.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Subject.h"

namespace platform::rx {
namespace {

TEST(SubjectTest, HotWithoutReplay) {
  Subject<int> subject;
  subject.OnNext(1);
  std::vector<int> seen;
  const auto subscription = subject.Subscribe([&](int v) { seen.push_back(v); });
  subject.OnNext(2);
  EXPECT_EQ(seen, std::vector<int>{2});
}

TEST(SubjectTest, DeliversOnTheEmittingThread) {
  Subject<int> subject;
  std::thread::id deliveredOn;
  const auto subscription =
      subject.Subscribe([&](int) { deliveredOn = std::this_thread::get_id(); });
  std::thread emitter([&] { subject.OnNext(1); });
  // The id has to be taken before the join, since a joined std::thread no longer has one.
  const std::thread::id emitterId = emitter.get_id();
  emitter.join();
  EXPECT_EQ(deliveredOn, emitterId);
}

TEST(SubjectTest, LateObserverGetsOnlyTheEnd) {
  Subject<int> completed;
  completed.OnCompleted();
  bool sawCompletion = false;
  const auto completion =
      completed.Subscribe([](int) { FAIL(); }, {}, [&] { sawCompletion = true; });
  EXPECT_TRUE(sawCompletion);

  Subject<int> failed;
  failed.OnError(std::make_exception_ptr(std::runtime_error("gone")));
  std::string failure;
  // The stored error is handed over inside Subscribe itself, so the text can be checked right
  // after it.
  const auto failing =
      failed.Subscribe({}, [&](std::exception_ptr e) { failure = core::MessageOf(e); });
  EXPECT_EQ(failure, "gone");
}

TEST(SubjectTest, ObserverMayUnsubscribeWhileBeingCalled) {
  Subject<int> subject;
  std::vector<int> seen;
  // The handler needs the connection that Subscribe has yet to return, so both share a holder.
  // This works because a running Subject calls nobody during Subscribe; the holder is filled
  // before the first value.
  auto self = std::make_shared<core::Connection>();
  *self = subject.Subscribe([&, self](int v) {
    seen.push_back(v);
    self->Disconnect();
  });
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(BehaviorSubjectTest, HandsTheLatestValueToEveryNewObserver) {
  BehaviorSubject<std::optional<std::string>> pending(std::nullopt);
  pending.OnNext("open alerts");
  std::vector<std::optional<std::string>> first;
  const auto firstObserver = pending.Subscribe([&](const auto& v) { first.push_back(v); });
  pending.OnNext(std::nullopt);
  std::vector<std::optional<std::string>> second;
  const auto secondObserver = pending.Subscribe([&](const auto& v) { second.push_back(v); });
  EXPECT_EQ(first, (std::vector<std::optional<std::string>>{"open alerts", std::nullopt}));
  EXPECT_EQ(second, (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_EQ(pending.Value(), std::nullopt);
}

TEST(BehaviorSubjectTest, AValueEmittedByAnObserverReachesEveryObserverAfterTheCurrentOne) {
  BehaviorSubject<int> subject(0);
  std::vector<int> first;
  std::vector<int> second;
  const auto clamping = subject.Subscribe([&](int v) {
    first.push_back(v);
    // Emits from within a delivery. The 10 must wait until the second observer has received 12, or
    // that one would see 0, 10, 12. The nested value ends the recursion, as 10 > 10 is false.
    if (v > 10) subject.OnNext(10);
  });
  const auto watching = subject.Subscribe([&](int v) { second.push_back(v); });
  subject.OnNext(12);
  EXPECT_EQ(first, (std::vector<int>{0, 12, 10}));
  EXPECT_EQ(second, (std::vector<int>{0, 12, 10}));
  EXPECT_EQ(subject.Value(), 10);
}

TEST(BehaviorSubjectTest, AnObserversFailureReachesTheEmitterAndLaterValuesStillArrive) {
  BehaviorSubject<int> subject(0);
  std::vector<int> seen;
  const auto subscription = subject.Subscribe([&](int v) {
    seen.push_back(v);
    // Only 1 throws, so the initial 0 passes during Subscribe. The exception leaves through
    // OnNext, yet the observer stays subscribed and still gets 2.
    if (v == 1) throw std::runtime_error("rejected");
  });
  EXPECT_THROW(subject.OnNext(1), std::runtime_error);
  subject.OnNext(2);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace platform::rx
