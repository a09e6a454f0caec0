/*
 * Checks the values and texts that a MainEntityRecord derives from its dates, codes and category.
 * The results that depend on today run under a TimeOverride, which must exist before the method is
 * called. Two day counts differ on purpose of the tests: DaysSinceDate10 measures to local
 * midnight, DaysSinceText to the present moment. Where only a distinction matters, labels are
 * compared with each other and not with fixed wording.
 */
#include "server/records/MainEntityRecord.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "resources/TextResourceSet2.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

using platform::core::Color;
using platform::core::Culture;
using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::core::TimeSpan;
using platform::core::testing::TimeOverride;

// EntityNow is 10 March 2024, 15:00 UTC; the local zone is UTC unless a test says otherwise.
const DateTime EntityNow(2024, 3, 10, 15, 0, 0, 0, DateTimeKind::Utc);

// Sets the invariant culture before each test, so expected dates do not depend on the machine or
// on a culture left by an earlier test.
class MainEntityRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { Culture::SetCurrent(Culture::Invariant()); }
};

TEST_F(MainEntityRecordTest, NewRecordHasItsInitialTextsAndColour) {
  const TimeOverride time(EntityNow);
  const MainEntityRecord record;
  EXPECT_EQ(record.Text2, "");
  EXPECT_TRUE(record.Text1.has_value());
  // The initial Text1 must hold something, but its wording is left open.
  EXPECT_FALSE(record.Text1->empty());
  EXPECT_EQ(record.MarkerColor, Color::FromHex("#D3D3D3"));
  EXPECT_FALSE(record.Date1 || record.Date6 || record.Date10 || record.Date12);
  // With no date, DaysSinceText gives an empty string, while AgeText and DaysSinceDate10 give
  // nullopt.
  EXPECT_EQ(record.DaysSinceText(), "");
  EXPECT_EQ(record.AgeText(), std::nullopt);
  EXPECT_EQ(record.DaysSinceDate10(), std::nullopt);
}

TEST_F(MainEntityRecordTest, DaysSinceDate10CountsToTodaysMidnightAndTruncates) {
  const TimeOverride time(EntityNow);
  struct Case {
    std::optional<std::string> category;
    std::optional<DateTime> date10;
    std::optional<int32_t> expected;
  };
  const DateTime today(2024, 3, 10);
  // Fractions are cut towards zero. Noon three days back is 2.5 days before midnight and gives 2;
  // noon in two days is -2.5 and gives -2, not -3. Only category A has a count, and a small "a"
  // does not match.
  const Case cases[] = {
      {"A", today.AddDays(-3), 3},
      {"A", today.AddDays(-3).AddHours(12), 2},
      {"A", today.AddHours(18), 0},
      {"A", today.AddDays(1), -1},
      {"A", today.AddDays(2).AddHours(12), -2},
      {"A", std::nullopt, std::nullopt},
      {"B", today.AddDays(-3), std::nullopt},
      {"a", today.AddDays(-3), std::nullopt},
      {std::nullopt, today.AddDays(-3), std::nullopt},
  };
  for (const auto& c : cases) {
    MainEntityRecord record;
    record.Category = c.category;
    record.Date10 = c.date10;
    EXPECT_EQ(record.DaysSinceDate10(), c.expected)
        << c.category.value_or("<none>") << " " << (c.date10 ? c.date10->Ticks() : 0);
  }
}

TEST_F(MainEntityRecordTest, TodayIsTheLocalDate) {
  // 23:30 UTC on the 9th is already 00:30 on the 10th one hour east.
  const TimeOverride time(DateTime(2024, 3, 9, 23, 30, 0, 0, DateTimeKind::Utc),
                          platform::core::TimeZone::Fixed(TimeSpan::FromHours(1)));
  MainEntityRecord record;
  record.Category = "A";
  // Counted from the local 10th this is 3 days; from the UTC date, the 9th, it would be 2.
  record.Date10 = DateTime(2024, 3, 7, 0, 0, 0, 0, DateTimeKind::Local);
  EXPECT_EQ(record.DaysSinceDate10(), 3);
}

TEST_F(MainEntityRecordTest, DaysSinceTextTakesWholeDaysUpToNow) {
  const TimeOverride time(EntityNow);
  MainEntityRecord record;
  // 47 hours hold one whole day, 48 hours hold two. Five hours ahead is less than a day and is cut
  // to 0.
  record.Date6 = EntityNow.AddHours(-47);
  EXPECT_EQ(record.DaysSinceText(), "1 d ago");
  record.Date6 = EntityNow.AddHours(-48);
  EXPECT_EQ(record.DaysSinceText(), "2 d ago");
  record.Date6 = EntityNow.AddHours(5);
  EXPECT_EQ(record.DaysSinceText(), "0 d ago");
}

TEST_F(MainEntityRecordTest, LabelsAndCategories) {
  MainEntityRecord record;
  record.State = 0;
  const std::string zero = record.StateLabel();
  record.State = 2;
  // States 0 and 2 share one label, and 1 has another.
  EXPECT_EQ(record.StateLabel(), zero);
  record.State = 1;
  EXPECT_NE(record.StateLabel(), zero);

  const std::string unmarked = record.VariantLabel();
  record.Variant = "x";
  // An unknown variant is labelled like a missing one; MarkedVariant alone is tried with a
  // different result.
  EXPECT_EQ(record.VariantLabel(), unmarked);
  record.Variant = std::string(MainEntityRecord::MarkedVariant);
  EXPECT_NE(record.VariantLabel(), unmarked);

  EXPECT_FALSE(record.IsCategoryA() || record.IsCategoryB() || record.IsCategoryC());
  record.Category = "B";
  EXPECT_TRUE(record.IsCategoryB());
  EXPECT_FALSE(record.IsCategoryA() || record.IsCategoryC());
}

TEST_F(MainEntityRecordTest, AgeTextShowsYearsAndMonthsSinceDate1) {
  const TimeOverride time(EntityNow);
  MainEntityRecord record;
  // Three years lead to 15 January 2024 and one month to 15 February. The second month would end
  // on 15 March, after the 10th, so it does not count.
  record.Date1 = DateTime(2021, 1, 15);
  EXPECT_EQ(record.AgeText(), "3 y 1 mo");
  // This is five hours after the stopped clock but on the same date, so the age is zero and not
  // missing.
  record.Date1 = DateTime(2024, 3, 10, 20, 0, 0);
  EXPECT_EQ(record.AgeText(), "0 y 0 mo");
  // A date still to come has no age.
  record.Date1 = DateTime(2024, 3, 11);
  EXPECT_EQ(record.AgeText(), std::nullopt);
}

TEST_F(MainEntityRecordTest, AgeTextCountsNoMonthThatHasNotPassed) {
  const TimeOverride time(DateTime(2024, 3, 31, 12, 0, 0, 0, DateTimeKind::Utc));
  MainEntityRecord record;
  // One year and one month lead to 1 March 2024. The 30 days left must not become a second month,
  // although February 2023 had 28.
  record.Date1 = DateTime(2023, 2, 1);
  EXPECT_EQ(record.AgeText(), "1 y 1 mo");
  // One template serves 1 and many: its unit words need no plural.
  TextResourceSet2::SetCulture(&Culture::Get("de"));
  EXPECT_EQ(record.AgeText(), "1 J. 1 Mon.");
  record.Date1 = DateTime(2021, 1, 15);
  EXPECT_EQ(record.AgeText(), "3 J. 2 Mon.");
  // Removes the German override of the text table. A failed EXPECT does not end the test, so this
  // line is still reached.
  TextResourceSet2::SetCulture(nullptr);
}

TEST_F(MainEntityRecordTest, SummaryTextJoinsKindDateAndState) {
  MainEntityRecord record;
  record.Kind = EntityKind::Young;
  record.Date6 = DateTime(2024, 3, 4);
  record.State = 1;
  // The invariant culture puts the month first, so 4 March is 03/04/2024.
  EXPECT_EQ(record.SummaryText(), "Young, 03/04/2024, " + record.StateLabel());
  record.Kind = static_cast<EntityKind>(9);
  record.Date6.reset();
  // An unnamed kind prints its number, and a missing date leaves its place empty between the
  // commas.
  EXPECT_EQ(record.SummaryText(), "9, , " + record.StateLabel());
}

}  // namespace
}  // namespace velkaro
