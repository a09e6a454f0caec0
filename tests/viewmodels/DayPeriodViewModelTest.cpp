/*
 * Drives the two period view model bases, one for an entity and one for a subject, through bare
 * derived classes and a scripted api. The handlers set up by the fixture answer with fixed days,
 * fail on request, or hand out a task that the test completes later. With these the tests follow a
 * reply from the api into the chart cache and on to the chart's markers. The last three tests hold
 * one reply back while another command runs, to check where a late reply may and may not land.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/LevelTrendChartBuilder.h"
#include "charts/TemperatureChartBuilder.h"
#include "platform/async/MainLoop.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/Wait.h"
#include "platform/core/DateTime.h"
#include "platform/core/Error.h"
#include "platform/net/ApiError.h"
#include "tests/viewmodels/ViewModelFixture.h"
#include "viewmodels/ChartCache.h"
#include "viewmodels/DayPeriodCompactViewModel.h"
#include "viewmodels/DayPeriodViewModel.h"

namespace velkaro::test {
namespace {

using platform::async::Task;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using Text = std::optional<std::string>;

// The period bases as a chart view model derives from them, with nothing of its own.
class EntityPeriod final : public DayPeriodViewModel<TemperatureChartBuilder> {
 public:
  // Creation takes two steps because ConnectMarkers needs the shared pointer, which exists only
  // once the object is built. The private constructor makes this the only way to get a model, so
  // the connection can't be forgotten; it also rules out std::make_shared here.
  static std::shared_ptr<EntityPeriod> Create(TimeSpan period) {
    std::shared_ptr<EntityPeriod> model(new EntityPeriod(period));
    model->ConnectMarkers(model);
    return model;
  }

 private:
  explicit EntityPeriod(TimeSpan period) : DayPeriodViewModel(period) {}
};

class SubjectPeriod final : public DayPeriodCompactViewModel<LevelTrendChartBuilder> {
 public:
  static std::shared_ptr<SubjectPeriod> Create(TimeSpan period) {
    std::shared_ptr<SubjectPeriod> model(new SubjectPeriod(period));
    model->ConnectMarkers(model);
    return model;
  }

 private:
  explicit SubjectPeriod(TimeSpan period) : DayPeriodCompactViewModel(period) {}
};

// A fixed hour makes equal day numbers equal timestamps, so a repeated day stands for a repeated
// date.
DateTime Day(int day) { return DateTime(2024, 3, day, 12, 0, 0, 0, DateTimeKind::Utc); }

EventsReply Events(std::vector<int> days) {
  EventsReply reply;
  for (int day : days) reply.Items.push_back({Day(day), std::string("open"), std::nullopt, {}, {}});
  return reply;
}

EntriesReply Entries(std::vector<int> days) {
  EntriesReply reply;
  for (int day : days) reply.Items.push_back({Day(day), std::string("entry")});
  return reply;
}

class DayPeriodViewModelTest : public ViewModelFixture {
 protected:
  void SetUp() override {
    ViewModelFixture::SetUp();
    // A hold is looked at before a failure, so a held call gets the pending task even when
    // failEvents is set.
    api->On<EventsReply, int64_t, Text, Text>("Operation24", [this](int64_t, Text, Text) {
      // The exchange takes the hold and clears it in one step: exactly one call receives the
      // pending task, and the calls after it are answered at once.
      if (holdEvents.exchange(false)) return heldEvents.GetTask();
      if (failEvents) {
        return Task<EventsReply>::FromError(platform::net::ApiError(
            platform::net::HttpMethod::Get, "https://server.invalid/events", 500, "Error", {}, ""));
      }
      return Task<EventsReply>::FromResult(Events({1, 2}));
    });
    api->On<EntriesReply, int64_t, Text, Text>("Operation23", [](int64_t, Text, Text) {
      // Day 2 is also an event day and day 3 comes twice. Together with the events of days 1 and 2
      // that makes five items but only three dates.
      return Task<EntriesReply>::FromResult(Entries({2, 3, 3}));
    });
    api->On<EntriesReply, int64_t, Text, Text>("Operation25", [this](int64_t, Text, Text) {
      if (holdSubjectEntries.exchange(false)) return heldSubjectEntries.GetTask();
      // A single entry, so that it can be told by count from the three-item replies the tests
      // release late.
      return Task<EntriesReply>::FromResult(Entries({4}));
    });
  }

  // Covers every marker, event and entry command of the model, because a markers command leads on
  // to the loads of both sources. It doesn't suit a test that still holds a reply back, as the
  // held command can't finish.
  static void Settle(const EntityPeriod& model) {
    ViewModelFixture::Settle({model.LoadMarkersCommand(), model.RefreshMarkersCommand(),
                              model.LoadEventsCommand(), model.LoadEntriesCommand(),
                              model.RefreshEventsCommand(), model.RefreshEntriesCommand()});
  }

  // Set by a test before it executes the command, and it stays set for the calls that follow,
  // unlike the holds.
  bool failEvents = false;
  // The next call of the operation waits for the reply set here.
  std::atomic<bool> holdEvents = false;
  // Completed by the test with SetResult, which lets the held call go on at a chosen moment.
  platform::async::TaskCompletionSource<EventsReply> heldEvents;
  std::atomic<bool> holdSubjectEntries = false;
  platform::async::TaskCompletionSource<EntriesReply> heldSubjectEntries;
};

TEST_F(DayPeriodViewModelTest, WithoutAnEntityNothingIsAskedAndTheKeysAreNone) {
  const auto model = EntityPeriod::Create(TimeSpan::FromDays(30));
  // With no entity set, both commands must finish quietly: no call, no data and no logged error.
  model->LoadMarkersCommand()->Execute({});
  model->RefreshMarkersCommand()->Execute({});
  Settle(*model);
  EXPECT_TRUE(api->Calls().empty());
  EXPECT_EQ(model->EventsCacheKey(), std::nullopt);
  EXPECT_EQ(model->EntriesCacheKey(), std::nullopt);
  EXPECT_EQ(model->EventData.Get(), nullptr);
  EXPECT_EQ(model->EntryData.Get(), nullptr);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(DayPeriodViewModelTest, TheKeysCountTheWholeDaysOfThePeriod) {
  const int32_t number = UniqueNumber();
  const std::string suffix = "_" + std::to_string(number);
  const auto month = EntityPeriod::Create(TimeSpan::FromDays(30));
  month->Entity.Set(MakeEntity(number));
  EXPECT_EQ(month->EventsCacheKey(), "EntityEvents30" + suffix);
  EXPECT_EQ(month->EntriesCacheKey(), "EntityEntries30" + suffix);
  // Part days are dropped: 36 hours are one and a half days and give the same "1" in the key as 24
  // hours. The two periods therefore share one cache entry for the same subject.
  for (const TimeSpan period : {TimeSpan::FromHours(24), TimeSpan::FromHours(36)}) {
    const auto day = SubjectPeriod::Create(period);
    day->Subject.Set(MakeSubject(number));
    EXPECT_EQ(day->EntriesCacheKey(), "SubjectEntries1" + suffix);
  }
}

TEST_F(DayPeriodViewModelTest, BothSourcesAreDrawnAsMarkersAndALoadThenServesFromTheCache) {
  const int32_t number = UniqueNumber();
  const auto model = EntityPeriod::Create(TimeSpan::FromDays(30));
  model->Entity.Set(MakeEntity(number));
  model->LoadMarkersCommand()->Execute({});
  Settle(*model);
  ASSERT_NE(model->EventData.Get(), nullptr);
  ASSERT_NE(model->EntryData.Get(), nullptr);
  EXPECT_EQ(model->Chart()->Markers().size(), 3u) << "one marker per date: days 1, 2 and 3";
  EXPECT_EQ(api->Calls().size(), 2u);

  // A second model with the same entity number and period has the same keys, so its load finds
  // what the first one stored. The call count stays at 2, yet all three markers are drawn.
  const auto again = EntityPeriod::Create(TimeSpan::FromDays(30));
  again->Entity.Set(MakeEntity(number));
  again->LoadMarkersCommand()->Execute({});
  Settle(*again);
  EXPECT_EQ(api->Calls().size(), 2u);
  EXPECT_EQ(again->Chart()->Markers().size(), 3u);

  // A refresh asks the api although both entries are cached, which brings each operation from one
  // call to two.
  again->RefreshMarkersCommand()->Execute({});
  Settle(*again);
  EXPECT_EQ(CallsOf("Operation24").size(), 2u);
  EXPECT_EQ(CallsOf("Operation23").size(), 2u);
}

TEST_F(DayPeriodViewModelTest, WithoutASubjectIdTheEntriesLoadNothingButARefreshStillAsks) {
  const auto model = EntityPeriod::Create(TimeSpan::FromDays(30));
  // The entity comes without a subject id here. Only the events can be loaded, so the markers are
  // those of days 1 and 2.
  model->Entity.Set(MakeEntity(UniqueNumber(), std::nullopt));
  model->LoadMarkersCommand()->Execute({});
  Settle(*model);
  EXPECT_EQ(CallsOf("Operation24").size(), 1u);
  EXPECT_TRUE(CallsOf("Operation23").empty());
  EXPECT_NE(model->EventData.Get(), nullptr);
  EXPECT_EQ(model->EntryData.Get(), nullptr);
  EXPECT_EQ(model->Chart()->Markers().size(), 2u);

  // The refresh doesn't make the load's check for the subject id, so Operation23 gets its first
  // call here.
  model->RefreshMarkersCommand()->Execute({});
  Settle(*model);
  EXPECT_EQ(CallsOf("Operation23").size(), 1u);
  EXPECT_NE(model->EntryData.Get(), nullptr);
}

TEST_F(DayPeriodViewModelTest, FailingEventsEndTheRefreshBeforeTheEntriesAndAreReportedTwice) {
  const auto model = EntityPeriod::Create(TimeSpan::FromDays(30));
  model->Entity.Set(MakeEntity(UniqueNumber()));
  failEvents = true;
  model->RefreshMarkersCommand()->Execute({});
  // The refresh takes the events first and the entries after them, so the error leaves before
  // Operation23 is asked.
  Settle(*model);
  EXPECT_EQ(CallsOf("Operation24").size(), 1u);
  EXPECT_TRUE(CallsOf("Operation23").empty());
  const auto errors = ErrorLines();
  // The same error is reported at two levels: first by the refresh of the events, then by the
  // markers refresh that contains it. The order of the two lines follows from that nesting.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Text, "The status entries of the period could not be refreshed.");
  EXPECT_EQ(errors[1].Text, "The date markers could not be refreshed.");
  EXPECT_EQ(HandledErrors(), 2);
  EXPECT_EQ(model->EventData.Get(), nullptr);
}

TEST_F(DayPeriodViewModelTest, TheSubjectsEntriesAreItsMarkers) {
  const auto model = SubjectPeriod::Create(TimeSpan::FromHours(24));
  model->Subject.Set(MakeSubject(UniqueNumber()));
  model->LoadEntriesCommand()->Execute({});
  ViewModelFixture::Settle({model->LoadEntriesCommand()});
  EXPECT_EQ(CallsOf("Operation25").size(), 1u);
  ASSERT_NE(model->EntryData.Get(), nullptr);
  EXPECT_EQ(model->Chart()->Markers().size(), 1u);
}

// The load's fetch asked before the refresh did: the entry keeps the refresh's reply.
TEST_F(DayPeriodViewModelTest, ARefreshDuringALoadOfTheSubjectLeavesItsReplyInTheEntry) {
  const auto model = SubjectPeriod::Create(TimeSpan::FromHours(24));
  model->Subject.Set(MakeSubject(UniqueNumber()));
  const std::string key = model->EntriesCacheKey().value_or("");
  // Gives the number of items cached under the key, with 0 for a missing entry, so it can be
  // polled before anything has been stored.
  const auto cachedEntries = [&]() -> std::size_t {
    try {
      return platform::async::Wait(ChartCache::Store().Get<EntriesReply>(key)).Items.size();
    } catch (const platform::core::KeyNotFoundError&) {
      return 0;
    }
  };
  holdSubjectEntries = true;
  model->LoadEntriesCommand()->Execute({});
  // The call is counted before it takes the hold, on a pool thread.
  RunUntil([&] { return CallsOf("Operation25").size() == 1 && !holdSubjectEntries; });
  // The load has used up the hold, so this call is answered at once with the one entry of day 4.
  model->RefreshEntriesCommand()->Execute({});
  RunUntil([&] { return cachedEntries() == 1; });

  // The older request is answered last, with three items. Had it overwritten the cache, the count
  // below would be 3 instead of 1.
  heldSubjectEntries.SetResult(Entries({1, 2, 3}));
  ViewModelFixture::Settle({model->LoadEntriesCommand(), model->RefreshEntriesCommand()});
  EXPECT_EQ(CallsOf("Operation25").size(), 2u);
  EXPECT_EQ(cachedEntries(), 1u);
}

// Tap the refresh, then the next entity: the refresh's reply comes after the next entity's.
TEST_F(DayPeriodViewModelTest, AReplyForTheEntityShownBeforeGoesToItsEntryButDrawsNoMarker) {
  const auto model = EntityPeriod::Create(TimeSpan::FromDays(30));
  model->Entity.Set(MakeEntity(UniqueNumber()));
  // The key follows the entity shown, so it has to be taken before the next entity is set.
  const std::string refreshedKey = model->EventsCacheKey().value_or("");
  holdEvents = true;
  model->RefreshEventsCommand()->Execute({});
  RunUntil([&] { return CallsOf("Operation24").size() == 1; });

  model->Entity.Set(MakeEntity(UniqueNumber()));
  model->LoadMarkersCommand()->Execute({});
  // The refresh is still held, so only the load is waited for: its command can execute again and
  // the markers of days 1, 2 and 3 are there.
  RunUntil([&] {
    return model->LoadMarkersCommand()->CanExecute({}) && model->Chart()->Markers().size() == 3;
  });
  // Kept to compare by pointer: the late reply must not replace the data object, not even with an
  // equal one.
  const auto shownEvents = model->EventData.Get();
  // These days don't overlap those shown. Drawn by mistake, they would give five markers, days 5,
  // 6 and 7 with the entry days 2 and 3.
  heldEvents.SetResult(Events({5, 6, 7}));
  Settle(*model);
  EXPECT_EQ(model->EventData.Get(), shownEvents);
  EXPECT_EQ(model->Chart()->Markers().size(), 3u) << "days 1, 2 and 3 of the entity shown";
  // The late reply isn't thrown away: its three items are stored under the key of the entity it
  // was asked for.
  EXPECT_EQ(platform::async::Wait(ChartCache::Store().Get<EventsReply>(refreshedKey)).Items.size(),
            3u);
}

TEST_F(DayPeriodViewModelTest, AReplyForTheSubjectShownBeforeGoesToItsEntryButDrawsNoMarker) {
  const auto model = SubjectPeriod::Create(TimeSpan::FromHours(24));
  model->Subject.Set(MakeSubject(UniqueNumber()));
  // Taken while the first subject is still set, since the late reply is looked up under its key at
  // the end.
  const std::string refreshedKey = model->EntriesCacheKey().value_or("");
  holdSubjectEntries = true;
  model->RefreshEntriesCommand()->Execute({});
  RunUntil([&] { return CallsOf("Operation25").size() == 1; });

  model->Subject.Set(MakeSubject(UniqueNumber()));
  model->LoadEntriesCommand()->Execute({});
  RunUntil([&] {
    return model->LoadEntriesCommand()->CanExecute({}) && model->Chart()->Markers().size() == 1;
  });
  // Three dates against the single marker shown: a reply drawn for the wrong subject would change
  // the count.
  heldSubjectEntries.SetResult(Entries({1, 2, 3}));
  ViewModelFixture::Settle({model->LoadEntriesCommand(), model->RefreshEntriesCommand()});
  EXPECT_EQ(model->Chart()->Markers().size(), 1u) << "the one entry of the subject shown";
  EXPECT_EQ(platform::async::Wait(ChartCache::Store().Get<EntriesReply>(refreshedKey)).Items.size(),
            3u);
}

}  // namespace
}  // namespace velkaro::test
