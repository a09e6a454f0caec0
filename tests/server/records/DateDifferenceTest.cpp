#include "server/records/DateDifference.h"

#include <gtest/gtest.h>

#include <span>

#include "platform/core/Error.h"
#include "platform/core/TimeZone.h"
#include "tests/platform/core/TimeTestSupport.h"

namespace velkaro {
namespace {

using platform::core::DateTime;

struct DifferenceCase {
  DateTime start, end;
  int years, months, days;
};

void ExpectDifferences(std::span<const DifferenceCase> cases) {
  for (const DifferenceCase& c : cases) {
    const DateDifference difference(c.start, c.end);
    EXPECT_EQ(difference.Years(), c.years) << c.start.Ticks() << " " << c.end.Ticks();
    EXPECT_EQ(difference.Months(), c.months) << c.start.Ticks() << " " << c.end.Ticks();
    EXPECT_EQ(difference.Days(), c.days) << c.start.Ticks() << " " << c.end.Ticks();
  }
}

TEST(DateDifferenceTest, CalendarDifferenceBorrowsTheStartMonthsLength) {
  const DifferenceCase cases[] = {
      {DateTime(2020, 1, 15), DateTime(2020, 3, 10), 0, 1, 26},
      {DateTime(2020, 1, 10), DateTime(2020, 3, 15), 0, 2, 5},
      {DateTime(2020, 5, 20), DateTime(2021, 5, 10), 0, 11, 21},
      {DateTime(2020, 5, 10), DateTime(2021, 5, 20), 1, 0, 10},
      {DateTime(2021, 2, 10), DateTime(2021, 3, 31), 0, 1, 21},
      {DateTime(2021, 3, 1), DateTime(2021, 3, 1), 0, 0, 0},
      // Times of day do not count.
      {DateTime(2021, 3, 1, 23, 59), DateTime(2021, 3, 2, 0, 1), 0, 0, 1},
      // A later month of the end year, and one before the start month.
      {DateTime(2019, 11, 30), DateTime(2021, 2, 1), 1, 2, 1},
      {DateTime(2020, 2, 29), DateTime(2021, 2, 28), 0, 11, 28},
  };
  ExpectDifferences(cases);
}

// A short start month must not turn the days after the month's anniversary into a further month.
TEST(DateDifferenceTest, CarriesAtMostOneMonthAtTheMonthsEnd) {
  const DifferenceCase cases[] = {
      {DateTime(2021, 2, 1), DateTime(2021, 3, 31), 0, 1, 30},
      {DateTime(2021, 2, 1), DateTime(2021, 3, 28), 0, 1, 27},
      {DateTime(2021, 4, 1), DateTime(2021, 5, 31), 0, 1, 30},
      {DateTime(2021, 4, 30), DateTime(2021, 5, 31), 0, 1, 1},
      {DateTime(2021, 1, 31), DateTime(2021, 3, 1), 0, 1, 1},
      // Leap years: a February of 29 days.
      {DateTime(2020, 2, 1), DateTime(2020, 3, 31), 0, 1, 30},
      {DateTime(2020, 2, 1), DateTime(2020, 3, 30), 0, 1, 29},
      {DateTime(2020, 2, 29), DateTime(2020, 3, 31), 0, 1, 2},
      {DateTime(2020, 2, 29), DateTime(2021, 3, 1), 1, 0, 1},
      // An end month before the start month, over the year's end.
      {DateTime(2020, 2, 1), DateTime(2021, 1, 31), 0, 11, 30},
      {DateTime(2021, 11, 1), DateTime(2022, 10, 31), 0, 11, 30},
      {DateTime(2023, 2, 1), DateTime(2024, 3, 31), 1, 1, 30},
  };
  ExpectDifferences(cases);
}

TEST(DateDifferenceTest, StartAfterEndIsRefused) {
  EXPECT_THROW(DateDifference(DateTime(2021, 3, 2), DateTime(2021, 3, 1)),
               platform::core::ArgumentError);
  EXPECT_THROW(DateDifference(DateTime(2022, 1, 1), DateTime(2021, 12, 31)),
               platform::core::ArgumentError);
}

TEST(DateDifferenceTest, OneDateMeasuresToTodaysLocalDate) {
  // 23:30 UTC is already the next day one hour east.
  const platform::core::testing::TimeOverride time(
      DateTime(2021, 5, 9, 23, 30),
      platform::core::TimeZone::Fixed(platform::core::TimeSpan::FromHours(1)));
  const DateDifference difference(DateTime(2020, 5, 10));
  EXPECT_EQ(difference.Years(), 1);
  EXPECT_EQ(difference.Months(), 0);
  EXPECT_EQ(difference.Days(), 0);
  EXPECT_THROW(DateDifference(DateTime(2021, 5, 11)), platform::core::ArgumentError);
}

}  // namespace
}  // namespace velkaro
