/*
 * Checks which records each dashboard item counts, how its title shows the count and how the
 * sorted items order their records. The rule tests hand records straight to MatchesSearch, without
 * the database; the title and sorting tests store rows, load them through a StoreJoinViewModel and
 * read what the items derive from it. Items take their source at construction, and whether they
 * are made before or after a load decides if their title already carries a count. The virtual
 * clock and a fixed time zone make dates at the exact bounds repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ios>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/VirtualClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/TimeZone.h"
#include "resources/TextResourceSet3.h"
#include "server/records/DetailRecord.h"
#include "server/records/EventRecord.h"
#include "tests/viewmodels/dashboard/DashboardFixture.h"
#include "viewmodels/dashboard/ConditionACountItem.h"
#include "viewmodels/dashboard/ConditionBCountItem.h"
#include "viewmodels/dashboard/ConditionCCountItem.h"
#include "viewmodels/dashboard/DateAgeItem.h"
#include "viewmodels/dashboard/DayCountLimitItem.h"
#include "viewmodels/dashboard/DayCountRangeItem.h"
#include "viewmodels/dashboard/MissingEventKeyItem.h"
#include "viewmodels/dashboard/SettingDashboardItem.h"
#include "viewmodels/dashboard/SortedRecordsItem.h"
#include "viewmodels/dashboard/SortedRecordsLayoutItem.h"
#include "viewmodels/dashboard/StaleEventItem.h"
#include "viewmodels/dashboard/TitledDashboardItem.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::TimeSpan;

// Builds records that each satisfy or miss one item's rule through the few fields that rule reads,
// leaving the others at their defaults. The base destructor puts the clock and time zone back, so
// this class needs no clean-up of its own.
class DashboardItemsTest : public DashboardFixture {
 protected:
  DashboardItemsTest() {
    // With the real clock, time would pass between making a record and matching it, and an event
    // of exactly 24 hours would already be older.
    platform::async::VirtualClock::Install();
    platform::core::SetLocalTimeZone(platform::core::TimeZone::Fixed(TimeSpan::FromHours(2)));
  }

  // A record of category A whose Date10 lies that many local days before today.
  static MainEntityRecord WithDayCount(int days, int32_t kind = 0) {
    MainEntityRecord record;
    record.Category = std::string(MainEntityRecord::CategoryA);
    // Starts from local midnight and converts afterwards, so the count is of calendar days and not
    // of hours. At UTC+2 on 10 June, one day back is 9 June 00:00 local, stored as 8 June 22:00
    // universal.
    record.Date10 = DateTime::Today().AddDays(-days).ToUniversalTime();
    record.Kind = static_cast<EntityKind>(kind);
    return record;
  }
  // The universal instant that long ago, as the store gives it back.
  static DateTime StoredAgo(TimeSpan age) {
    // A negative age gives an instant in the future, which the "event to come" case uses.
    return DateTime(DateTime::UtcNow().Ticks() - age.Ticks(), platform::core::DateTimeKind::Utc);
  }
  static MainEntityRecord WithElapsed(TimeSpan age) {
    MainEntityRecord record;
    record.Date8 = StoredAgo(age);
    return record;
  }
  static MainEntityRecord WithEventAge(TimeSpan age) {
    auto event = std::make_shared<EventRecord>();
    event->Date1 = StoredAgo(age);
    MainEntityRecord record;
    record.Ref6 = event;
    return record;
  }
  static MainEntityRecord WithReferenceDate(DateTime date, int32_t kind = 0) {
    MainEntityRecord record;
    record.Category = std::string(MainEntityRecord::CategoryB);
    record.Date1 = date;
    record.Kind = static_cast<EntityKind>(kind);
    return record;
  }
  static MainEntityRecord WithCategory(std::string_view category) {
    MainEntityRecord record;
    record.Category = std::string(category);
    return record;
  }
  static MainEntityRecord WithDetailDate(std::optional<DateTime> date) {
    // The detail is there even when its date is not, so "undated detail" and "no detail" remain
    // separate cases.
    auto detail = std::make_shared<DetailRecord>();
    detail->Optional1 = date;
    MainEntityRecord record;
    record.Ref8 = detail;
    return record;
  }
  static MainEntityRecord WithEventKey(std::optional<std::string> key) {
    MainEntityRecord record;
    record.Ref4 = std::move(key);
    return record;
  }
};

TEST_F(DashboardItemsTest, EachRuleAtItsBounds) {
  const auto source = StoreJoinViewModel::Create(background);
  const auto titled = std::make_shared<TitledDashboardItem>(source);
  const auto elapsed = SettingDashboardItem::Create(source);
  const auto dayLimit = DayCountLimitItem::Create(source);
  const auto dayRange = DayCountRangeItem::Create(source);
  const auto stale = std::make_shared<StaleEventItem>(source);
  const auto dateAge = DateAgeItem::Create(source);
  const auto noKey = std::make_shared<MissingEventKeyItem>(source);
  const auto conditionA = std::make_shared<ConditionACountItem>(source);
  const auto conditionB = std::make_shared<ConditionBCountItem>(source);
  const auto conditionC = std::make_shared<ConditionCCountItem>(source);
  const auto sorted = std::make_shared<SortedRecordsItem>(source);
  const auto sortedLayout = std::make_shared<SortedRecordsLayoutItem>(source);
  const auto nan = std::numeric_limits<double>::quiet_NaN();
  // Every ordered comparison with NaN is false, so a rule written as the negation of one would
  // wrongly count records; these two items must count none.
  const auto nanLimit = std::make_shared<DayCountLimitItem>(source, nan);
  const auto nanRange = std::make_shared<DayCountRangeItem>(source, nan, 200.0);
  const auto days = [](int whole, int hours = 0) {
    return TimeSpan::FromDays(whole) + TimeSpan::FromHours(hours);
  };

  struct Case {
    const char* Name;
    // A reference, so the items above must outlive the table, while each case owns its record.
    const DashboardItemBase& Item;
    MainEntityRecord Record;
    bool Counted;
  };
  // One zone on each side of UTC, so a rule that took universal days for local ones would show.
  // The items are made once, before the zone changes, so they must read it when they match; the
  // records depend on it and are built anew in each round.
  for (const int hoursEast : {2, -5}) {
    platform::core::SetLocalTimeZone(
        platform::core::TimeZone::Fixed(TimeSpan::FromHours(hoursEast)));
    // Dereferenced without a check, since 14 months back lies well within the calendar.
    const DateTime cutoff = *DateAgeItem::CutoffBefore(14.0);
    // Inclusive bounds are 266 days elapsed, a day count of 21, the range from 40 to 200 and the
    // cutoff itself. The stale event rule is strict: exactly 24 hours does not count, one second
    // more does. Each bound has a neighbour just beyond it that gives the opposite result.
    const Case cases[] = {
        {"any record", *titled, MainEntityRecord{}, true},
        {"elapsed 266 days", *elapsed, WithElapsed(days(266)), true},
        {"elapsed 266 days 3 hours", *elapsed, WithElapsed(days(266, 3)), true},
        {"elapsed 265 days 23 hours", *elapsed, WithElapsed(days(265, 23)), false},
        {"elapsed 265 days", *elapsed, WithElapsed(days(265)), false},
        {"day count 21", *dayLimit, WithDayCount(21), true},
        {"day count 22", *dayLimit, WithDayCount(22), false},
        {"no day count", *dayLimit, MainEntityRecord{}, false},
        {"day count against a non-finite limit", *nanLimit, WithDayCount(1), false},
        {"day count 40", *dayRange, WithDayCount(40), true},
        {"day count 200", *dayRange, WithDayCount(200), true},
        {"day count 39", *dayRange, WithDayCount(39), false},
        {"day count 201", *dayRange, WithDayCount(201), false},
        {"in range, uncountable kind", *dayRange, WithDayCount(100, 3), false},
        {"in range of a non-finite bound", *nanRange, WithDayCount(100), false},
        {"event 23 hours old", *stale, WithEventAge(TimeSpan::FromHours(23)), false},
        {"event exactly a day old", *stale, WithEventAge(TimeSpan::FromHours(24)), false},
        {"event a day and a second old", *stale,
         WithEventAge(TimeSpan::FromHours(24) + TimeSpan::FromSeconds(1)), true},
        {"event to come", *stale, WithEventAge(-TimeSpan::FromHours(30)), false},
        {"no event", *stale, MainEntityRecord{}, false},
        {"reference date at the cutoff", *dateAge, WithReferenceDate(cutoff), true},
        {"reference date after the cutoff", *dateAge, WithReferenceDate(cutoff.AddTicks(1)), false},
        {"old reference date, uncountable kind", *dateAge,
         WithReferenceDate(cutoff.AddDays(-1), 13), false},
        {"old reference date, category A", *dateAge,
         [&] {
           // Differs from a counted record in its category alone, the date being a day older than
           // the cutoff, so the category must be what excludes it.
           MainEntityRecord record = WithReferenceDate(cutoff.AddDays(-1));
           record.Category = std::string(MainEntityRecord::CategoryA);
           return record;
         }(),
         false},
        {"absent event key", *noKey, WithEventKey(std::nullopt), true},
        {"empty event key", *noKey, WithEventKey(""), true},
        {"blank event key", *noKey, WithEventKey("  "), true},
        {"event key", *noKey, WithEventKey("K"), false},
        {"category A", *conditionA, WithCategory("A"), true},
        {"category B for A", *conditionA, WithCategory("B"), false},
        {"category B", *conditionB, WithCategory("B"), true},
        {"category C", *conditionC, WithCategory("C"), true},
        {"dated detail", *sorted, WithDetailDate(DateTime::UtcNow()), true},
        {"undated detail", *sorted, WithDetailDate(std::nullopt), false},
        {"no detail", *sortedLayout, MainEntityRecord{}, false},
        {"dated detail in the layout item", *sortedLayout, WithDetailDate(DateTime::UtcNow()),
         true},
    };
    for (const Case& c : cases) {
      // The plus sign flag makes the zone read as UTC+2 or UTC-5 in a failure message.
      EXPECT_EQ(c.Item.MatchesSearch(c.Record), c.Counted)
          << c.Name << " at UTC" << std::showpos << hoursEast;
    }
  }
}

TEST_F(DashboardItemsTest, TheCutoffMovesBackByWholeMonthsAndOneOffTheCalendarCountsNothing) {
  const DateTime now = DateTime::Now();
  // The fraction is dropped, not rounded: 14.9 goes back 14 months and 0.5 none. Months are taken
  // off the local time first and the result is then converted to universal time.
  EXPECT_EQ(DateAgeItem::CutoffBefore(14.9), now.AddMonths(-14).ToUniversalTime());
  EXPECT_EQ(DateAgeItem::CutoffBefore(0.5), now.ToUniversalTime());
  // Ten million months are over 830,000 years, far off the calendar, and the negative value runs
  // off its other end. Infinity and NaN have no whole number of months, so they too must give no
  // cutoff.
  for (const double months : {1e7, -1e9, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(DateAgeItem::CutoffBefore(months).has_value()) << months;
  }
  const auto source = StoreJoinViewModel::Create(background);
  // A missing limit is not the same as zero months: with a cutoff of now, a date in year 1 would
  // count, but here it must not.
  const DateAgeItem item(source, std::nullopt);
  EXPECT_FALSE(item.MatchesSearch(WithReferenceDate(DateTime(1, 1, 1))));
}

TEST_F(DashboardItemsTest, TitlesAreBareUntilTheFirstChangeThenCountTheirRecords) {
  MainEntityRecord first = Entity(1);
  first.Category = std::string(MainEntityRecord::CategoryA);
  Store(first);
  // Has no category, so it counts for the plain item and not for category A, which gives the 2 and
  // the 1 below.
  Store(Entity(2));
  const auto source = StoreJoinViewModel::Create(background);
  // The items are made before the first load, so their titles can be seen both without and with a
  // count.
  const TitledDashboardItem all(source);
  const ConditionACountItem categoryA(source);
  const SortedRecordsItem sorted(source);
  const std::string allText = TextResourceSet3::DashboardText5().value_or("");
  EXPECT_EQ(all.Title.Get(), allText);
  EXPECT_EQ(sorted.Title.Get(), TextResourceSet3::DashboardText1().value_or(""));
  Reload(*source);
  EXPECT_EQ(all.Title.Get(), allText + " (2)");
  EXPECT_EQ(categoryA.Title.Get(), TextResourceSet3::DashboardText11().value_or("") + " (1)");
  // A count of zero is shown too: neither entity has a detail, yet the title changes from bare to
  // "(0)".
  EXPECT_EQ(sorted.Title.Get(), TextResourceSet3::DashboardText1().value_or("") + " (0)");
  // The bare title stays available without the count after the title itself has changed.
  EXPECT_EQ(all.BareTitle(), allText);
  EXPECT_EQ(all.Layout(5), 1);
  EXPECT_EQ(sorted.Layout(4), 6);
  // A position without a value gives nullopt and not a default, and looking the property up by
  // name must agree.
  EXPECT_EQ(sorted.Layout(5), std::nullopt);
  EXPECT_FALSE(sorted.FindProperty("Layout5").has_value());
}

TEST_F(DashboardItemsTest, SortedRecordsGoByRelatedDateThenNumberUntilTheSortOrderChanges) {
  // Numbers 1..5; order numbers reversed; 2 and 4 share a date, 5 has no detail.
  const DateTime day(2023, 6, 1, 0, 0, 0, 0, platform::core::DateTimeKind::Utc);
  // Indexed by number minus one: entity 1 is at day 0, 2 and 4 at day 3, 3 at day 1, and 5 has no
  // detail row.
  const std::optional<int> daysAfter[] = {0, 3, 1, 3, std::nullopt};
  for (int32_t number = 1; number <= 5; ++number) {
    MainEntityRecord entity = Entity(number);
    // Gives order numbers 9 down to 5 for entities 1 to 5, so sorting by order number and sorting
    // by number give different results.
    entity.OptionalNumber1 = 10 - number;
    Store(entity);
    if (const auto offset = daysAfter[number - 1]) {
      DetailRecord detail;
      detail.Number1 = number;
      detail.Optional1 = day.AddDays(*offset);
      Database().Insert(detail);
    }
  }
  // The rows must be stored before this, since the source reads them in its first load.
  const auto source = InitializedSource();
  const SortedRecordsLayoutItem item(source);
  const auto order = [&] {
    std::vector<int32_t> numbers;
    for (const auto& record : item.SortedRecords().Items()) numbers.push_back(record->Number1);
    return numbers;
  };
  // Latest date first: 4 and 2 share day 3 and the higher number leads, then 3 at day 1 and 1 at
  // day 0; 5 has no date and comes last.
  EXPECT_EQ(order(), (std::vector<int32_t>{4, 2, 3, 1, 5}));
  // Made after the load, the item has seen no change yet, so its title is still bare although its
  // list is filled.
  EXPECT_EQ(item.Title.Get(), TextResourceSet3::DashboardText3().value_or(""));

  // Setting the mode alone must not reorder the list; only the SortOrderChanged command below
  // does.
  source->SortMode.Set(0);
  EXPECT_EQ(order(), (std::vector<int32_t>{4, 2, 3, 1, 5}));
  source->SortOrderChanged()->Execute().Launch();
  // Moves the timer by nothing: the call is there to run what is due and to empty the main loop,
  // so that the change reaches the item.
  Advance(TimeSpan::Zero());
  EXPECT_TRUE(item.UseSourceOrder());
  // Now in the source's order, which agrees with rising order numbers: entity 5 has 5, entity 4
  // has 6, and so on up to entity 1 with 9.
  EXPECT_EQ(order(), (std::vector<int32_t>{5, 4, 3, 2, 1}));
  // The list holds all five records, but the title counts only the four with a dated detail.
  EXPECT_EQ(item.Title.Get(), TextResourceSet3::DashboardText3().value_or("") + " (4)");
}

TEST_F(DashboardItemsTest, TheSortedTilesShareOneListUntilTheSortOrderChanges) {
  const auto source = StoreJoinViewModel::Create(background);
  const SortedRecordsItem first(source);
  const SortedRecordsLayoutItem second(source);
  // Compares addresses: tiles of different types on one source use the same list object, while a
  // tile on another source has its own.
  EXPECT_EQ(&first.SortedRecords(), &second.SortedRecords());
  const SortedRecordsItem ofAnother(StoreJoinViewModel::Create(background));
  EXPECT_NE(&ofAnother.SortedRecords(), &first.SortedRecords());

  source->SortOrderChanged()->Execute().Launch();
  Advance(TimeSpan::Zero());
  // Asserted and not just expected, because the checks on the later tile mean nothing unless the
  // first has really switched.
  ASSERT_TRUE(first.UseSourceOrder());
  // A tile made from here on starts by related date, as its own.
  const SortedRecordsLayoutItem later(source);
  // The switch belongs to the tiles that were there when the signal came, not to the source, so a
  // new tile must not join their list, which is now in a different order.
  EXPECT_FALSE(later.UseSourceOrder());
  EXPECT_NE(&later.SortedRecords(), &first.SortedRecords());
}

}  // namespace
}  // namespace velkaro::test
