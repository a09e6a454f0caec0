#include "util/EntityRecordRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/TimeZone.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::TimeZone;
using platform::core::testing::TimeOverride;

const DateTime Now(2024, 3, 10, 15, 0, 0, 0, DateTimeKind::Utc);

MainEntityRecord WithDates(std::optional<DateTime> date8, std::optional<DateTime> date11) {
  MainEntityRecord record;
  record.Date8 = date8;
  record.Date11 = date11;
  return record;
}

TEST(EntityRecordRulesTest, DayCountsTruncateTowardZeroAroundNow) {
  const TimeOverride time(Now);
  struct Case {
    std::optional<TimeSpan> before;
    int32_t days;
  };
  const Case cases[] = {
      {TimeSpan::FromHours(36), 1},  {TimeSpan::FromHours(23), 0},   {std::nullopt, 0},
      {TimeSpan::FromHours(-12), 0}, {TimeSpan::FromHours(-36), -1}, {TimeSpan::FromDays(266), 266},
  };
  for (const auto& c : cases) {
    const std::optional<DateTime> date =
        c.before ? std::optional<DateTime>(Now - *c.before) : std::nullopt;
    const std::string label = c.before ? c.before->ToString() : "absent";
    EXPECT_EQ(EntityRecordRules::DaysSinceNinthDate(WithDates(date, std::nullopt)), c.days)
        << label;
    EXPECT_EQ(EntityRecordRules::ElapsedDays(WithDates(date, std::nullopt)), c.days) << label;
    EXPECT_EQ(EntityRecordRules::DaysSinceTwelfthDate(WithDates(std::nullopt, date)), c.days)
        << label;
    EXPECT_EQ(EntityRecordRules::DaysSinceTwelfthDate(WithDates(date, std::nullopt)), 0) << label;
  }
}

TEST(EntityRecordRulesTest, NowIsTheLocalTimeAndTheStoredDateIsTakenAsItIs) {
  // 15:00 UTC is 17:00 two hours east: a date 23 hours before in UTC is 25 hours before then.
  const TimeOverride time(Now, TimeZone::Fixed(TimeSpan::FromHours(2)));
  EXPECT_EQ(EntityRecordRules::DaysSinceNinthDate(WithDates(Now.AddHours(-23), std::nullopt)), 1);
}

TEST(EntityRecordRulesTest, DaysRemainingOf280) {
  const TimeOverride time(Now);
  EXPECT_EQ(EntityRecordRules::DaysRemaining(WithDates(Now.AddDays(-266), std::nullopt)), 14);
  EXPECT_EQ(EntityRecordRules::DaysRemaining(WithDates(Now.AddDays(-300), std::nullopt)), -20);
  EXPECT_EQ(EntityRecordRules::DaysRemaining(MainEntityRecord{}), 280);
}

TEST(EntityRecordRulesTest, CountableKindsAndTheRecordsCategories) {
  for (int32_t kind = 0; kind <= 14; ++kind) {
    MainEntityRecord record;
    record.Kind = static_cast<EntityKind>(kind);
    const bool countable = kind != 3 && kind != 4 && kind != 6 && kind != 7 && kind != 13;
    EXPECT_EQ(EntityRecordRules::IsCountableStatus(record), countable) << kind;
  }
  MainEntityRecord record;
  EXPECT_FALSE(EntityRecordRules::IsStatusA(record) || EntityRecordRules::IsStatusB(record) ||
               EntityRecordRules::IsStatusC(record));
  for (const auto category :
       {MainEntityRecord::CategoryA, MainEntityRecord::CategoryB, MainEntityRecord::CategoryC}) {
    record.Category = std::string(category);
    EXPECT_EQ(EntityRecordRules::IsStatusA(record), category == MainEntityRecord::CategoryA);
    EXPECT_EQ(EntityRecordRules::IsStatusB(record), category == MainEntityRecord::CategoryB);
    EXPECT_EQ(EntityRecordRules::IsStatusC(record), category == MainEntityRecord::CategoryC);
  }
  record.Category = "a";
  EXPECT_FALSE(EntityRecordRules::IsStatusA(record));
}

}  // namespace
}  // namespace velkaro
