/*
 * Checks how a view model loads the status entries of the record it is given, keeps its list in
 * step with that record and drives a refresh indicator. The faked server call answers at once with
 * the fixture's reply unless a test has queued a held one, which keeps a load open while the test
 * changes the record. Clock and zone are fixed, and the indicator test moves virtual time itself,
 * so its half-second limits do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/VirtualClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "platform/net/ApiError.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/PeriodCountViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::MainLoop;
using platform::async::Task;
using platform::async::TaskCompletionSource;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using Text = std::optional<std::string>;

// A leap day, so that going back 1000 years meets the month's end: 1024 is a leap year too and has
// a 29 February.
const DateTime Now(2024, 2, 29, 10, 0, 0, 0, DateTimeKind::Utc);

StatusEntryRecord Entry(DateTime date, std::string status) {
  return StatusEntryRecord{date, std::move(status), std::nullopt, {}, {}};
}

class PeriodCountViewModelTest : public ViewModelFixture {
 protected:
  void SetUp() override {
    ViewModelFixture::SetUp();
    // Clock, zone and server call are in place before the model is created, so nothing it reads or
    // schedules can use the real ones.
    clock = platform::async::VirtualClock::Install(Now.Ticks());
    platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan::FromHours(2)));
    api->On<EventsReply, int64_t, Text, Text>("Operation24", [this](int64_t, Text, Text) {
      // The reply is copied when the call arrives, so a test must set it before the load starts.
      // Held sources are used up first, one for each call, in the order they were queued.
      if (held.empty()) return Task<EventsReply>::FromResult(reply);
      auto next = held.front();
      held.pop_front();
      return next.GetTask();
    });
    model = PeriodCountViewModel::Create();
  }

  void Settle() { ViewModelFixture::Settle({model->LoadCommand()}); }
  // The next call waits for the test.
  TaskCompletionSource<EventsReply> Hold() {
    // The caller gets a copy, yet setting its result completes the task that the server call
    // handed out, even after the queued one has been removed.
    held.emplace_back();
    return held.back();
  }
  // Runs the main loop over that much virtual time.
  static void Pass(double seconds) { MainLoop::Instance().RunFor(TimeSpan::FromSeconds(seconds)); }

  std::shared_ptr<platform::async::VirtualClock> clock;
  EventsReply reply;
  std::deque<TaskCompletionSource<EventsReply>> held;
  std::shared_ptr<PeriodCountViewModel> model;
};

TEST_F(PeriodCountViewModelTest, AsksForTheWholeHistoryAndShowsUniversalDatesInLocalTime) {
  const DateTime unspecified(2024, 2, 1, 8, 0, 0, 0, DateTimeKind::Unspecified);
  reply.Items = {Entry(DateTime(2024, 2, 1, 8, 0, 0, 0, DateTimeKind::Utc), "open"),
                 Entry(unspecified, "closed")};
  model->Record.Set(MakeEntity(42));
  Settle();

  const auto calls = CallsOf("Operation24");
  ASSERT_EQ(calls.size(), 1u);
  // The arguments are the record number and the two ends of the range, both in universal time.
  EXPECT_EQ(calls[0].Arguments, (std::vector<std::string>{"42", "1024-02-29T10:00:00.0000000Z",
                                                          "2024-02-29T10:00:00.0000000Z"}))
      << "1000 calendar years back, to the leap day";
  const auto& events = *model->EventData();
  ASSERT_EQ(events.Count(), 2u);
  // 08:00 universal time is 10:00 in the zone two hours ahead.
  EXPECT_EQ(events.At(0).Date, DateTime(2024, 2, 1, 10, 0, 0, 0, DateTimeKind::Local));
  EXPECT_EQ(events.At(0).Date.Kind(), DateTimeKind::Local);
  // A date of unspecified kind is not shifted: it stays at 08:00.
  EXPECT_EQ(events.At(1).Date, unspecified);
  EXPECT_EQ(events.At(1).Status, "closed");
}

TEST_F(PeriodCountViewModelTest, OnlyANewRecordLoads) {
  model->Record.Set(nullptr);
  Settle();
  EXPECT_TRUE(api->Calls().empty());

  const auto record = MakeEntity(7);
  model->Record.Set(record);
  Settle();
  // Setting the same object again is no change, so the count below stays at one.
  model->Record.Set(record);
  Settle();
  EXPECT_EQ(CallsOf("Operation24").size(), 1u);
  // The number is the same but the object is new, and that alone is enough for another load.
  model->ShowRecord(MakeEntity(7));
  Settle();
  EXPECT_EQ(CallsOf("Operation24").size(), 2u) << "another object of the same record";
}

TEST_F(PeriodCountViewModelTest, AnEmptyOrFailedLoadEmptiesTheListAndAFailureIsHandledOnce) {
  reply.Items = {Entry(Now, "open")};
  model->Record.Set(MakeEntity(1));
  Settle();
  ASSERT_EQ(model->EventData()->Count(), 1u);

  reply.Items.clear();
  model->Record.Set(MakeEntity(2));
  Settle();
  EXPECT_TRUE(model->EventData()->IsEmpty());

  // Fills the list again, so that the emptiness checked at the end is not left over from the
  // record before.
  reply.Items = {Entry(Now, "open")};
  model->Record.Set(MakeEntity(3));
  Settle();
  // Holding the reply lets the load begin before it is made to fail.
  auto failing = Hold();
  model->Record.Set(MakeEntity(4));
  failing.SetError(std::make_exception_ptr(platform::net::ApiError(
      platform::net::HttpMethod::Get, "https://server.invalid/events", 500, "Error", {}, "")));
  Settle();
  EXPECT_TRUE(model->EventData()->IsEmpty());
  // The failure is both logged and handed to the error handling, once each.
  EXPECT_EQ(ErrorLines().size(), 1u);
  EXPECT_EQ(HandledErrors(), 1);
}

TEST_F(PeriodCountViewModelTest, ARecordSetDuringALoadIsLoadedWhenItEnds) {
  auto first = Hold();
  model->Record.Set(MakeEntity(1));
  // An empty queue means that the call has taken the held source, so the next record is really set
  // during the load.
  RunUntil([&] { return held.empty(); });
  model->Record.Set(MakeEntity(2));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(CallsOf("Operation24").size(), 1u);

  // Must be set before the first load is let go, because the load for record 2 follows it and
  // takes this reply.
  reply.Items = {Entry(Now, "second")};
  first.SetResult(EventsReply{{Entry(Now, "first")}});
  Settle();
  const auto calls = CallsOf("Operation24");
  // Record 2 was not lost: its load followed without the test setting it again.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].Arguments[0], "2");
  ASSERT_EQ(model->EventData()->Count(), 1u);
  EXPECT_EQ(model->EventData()->At(0).Status, "second");
}

TEST_F(PeriodCountViewModelTest, TheListHoldsOnlyEntriesOfTheRecordShown) {
  const auto statuses = [&] {
    std::vector<std::string> shown;
    for (const StatusEntryRecord& entry : *model->EventData())
      shown.push_back(entry.Status.value_or(""));
    return shown;
  };
  using Statuses = std::vector<std::string>;
  reply.Items = {Entry(Now, "first")};
  model->Record.Set(MakeEntity(1));
  Settle();
  ASSERT_EQ(statuses(), Statuses{"first"});

  auto second = Hold();
  model->Record.Set(MakeEntity(2));
  // The held reply has not come, so the list can only have been emptied by the change of record.
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(statuses(), Statuses{}) << "record 2's load runs";

  auto third = Hold();
  model->Record.Set(MakeEntity(3));
  // This answer comes after record 3 was set, so it belongs to a record no longer shown and must
  // be dropped.
  second.SetResult(EventsReply{{Entry(Now, "second")}});
  // The third call shows that record 2's load has ended, so its entries would be in the list by
  // now if they were let in.
  RunUntil([&] { return CallsOf("Operation24").size() == 3; });
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(statuses(), Statuses{}) << "record 3's load runs, record 2's reply came";

  third.SetResult(EventsReply{{Entry(Now, "third")}});
  Settle();
  EXPECT_EQ(statuses(), Statuses{"third"});

  model->Record.Set(nullptr);
  MainLoop::Instance().RunUntilIdle();
  EXPECT_EQ(statuses(), Statuses{}) << "no record";
}

TEST_F(PeriodCountViewModelTest, TheIndicatorStaysOnThroughALoadAndGoesOffHalfASecondAfterIt) {
  // The command's end is announced from the worker after it can execute again; the quiet period
  // counts from that announcement, so the test waits for it before moving the clock.
  std::atomic<int> ends = 0;
  // Counts the announced ends. The lambda below starts from the count after subscribing, so a
  // state reported at once on subscribing is not taken for the end of a load.
  const auto counting = model->LoadCommand()->IsExecuting().Subscribe([&](bool executing) {
    if (!executing) ++ends;
  });
  // Keeps its own count between calls, so each call waits for an end later than the one it saw
  // last.
  auto awaitEnd = [&, seen = ends.load()]() mutable {
    RunUntil([&] { return ends.load() > seen; });
    seen = ends.load();
  };
  Pass(1);
  auto first = Hold();
  model->Record.Set(MakeEntity(1));
  MainLoop::Instance().RunUntilIdle();
  EXPECT_TRUE(model->IsRefreshing.Get());
  Pass(2);
  EXPECT_TRUE(model->IsRefreshing.Get()) << "a start that passed the quiet period keeps it on";

  first.SetResult(EventsReply{});
  awaitEnd();
  // 0.4 seconds is less than the half second of quiet, so the indicator is still on.
  Pass(0.4);
  EXPECT_TRUE(model->IsRefreshing.Get());
  auto second = Hold();
  model->Record.Set(MakeEntity(2));
  // By now 0.8 seconds have passed since the first end; without the second start the indicator
  // would have gone off at 0.5.
  Pass(0.4);
  EXPECT_TRUE(model->IsRefreshing.Get()) << "the start within the quiet period cancels the end";
  Pass(0.4);
  EXPECT_TRUE(model->IsRefreshing.Get());

  second.SetResult(EventsReply{});
  awaitEnd();
  Pass(0.4);
  EXPECT_TRUE(model->IsRefreshing.Get());
  // Adds up to 0.6 seconds since the second end, past the limit, with no new start in between.
  Pass(0.2);
  EXPECT_FALSE(model->IsRefreshing.Get());
}

}  // namespace
}  // namespace velkaro::test
