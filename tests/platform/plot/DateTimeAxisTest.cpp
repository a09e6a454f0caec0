/*
 * Checks how dates map to the day counts that a date axis uses as its numbers, and which ticks and
 * labels come out of them. Whole days count from midnight on 30 December 1899, and the fraction is
 * the time of day. Axis ranges are set by turning dates into numbers, and tick values are turned
 * back into dates to be checked.
 */
#include "platform/plot/DateTimeAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/DateTimeFormat.h"
#include "platform/core/Error.h"
#include "platform/plot/PlotModel.h"

namespace platform::plot {
namespace {

using core::DateTime;

// Numbers before the epoch run on evenly below zero: 18:00 on the day before is six hours short of
// it, hence -0.25 and not -1.75.
TEST(DateTimeAxisTest, NumericDatesCountDaysFromTheEpoch) {
  struct Case {
    DateTime date;
    double days;
  } cases[] = {
      {DateTime(1899, 12, 30), 0.0},
      {DateTime(1899, 12, 29, 18, 0, 0), -0.25},
      {DateTime(1900, 1, 1, 6, 0, 0), 2.25},
      {DateTime(2024, 3, 1, 12, 0, 0), 45352.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_DOUBLE_EQ(DateTimeAxis::ToDouble(c.date), c.days);
    EXPECT_EQ(DateTimeAxis::ToDateTime(c.days), c.date);
  }
}

TEST(DateTimeAxisTest, DatesOnWholeMillisecondsComeBackExactly) {
  for (const DateTime date :
       {DateTime(1, 1, 1), DateTime(1815, 6, 18, 11, 30, 0, 1),
        DateTime(2024, 3, 1, 15, 59, 59, 999), DateTime(2024, 10, 27, 2, 30, 0),
        DateTime(9999, 12, 31, 23, 59, 59, 999)}) {
    SCOPED_TRACE(core::FormatDateTime(date, "o", core::Culture::Invariant()));
    // Most milliseconds have no exact value as a fraction of a day in a double, so the way back
    // has to round that error off. Comparing ticks leaves no tolerance.
    EXPECT_EQ(DateTimeAxis::ToDateTime(DateTimeAxis::ToDouble(date)).Ticks(), date.Ticks());
  }
}

TEST(DateTimeAxisTest, NumbersOutsideTheCalendarAreRejected) {
  // The first number is the day before 1 January of year 1 and the second the day after 31
  // December 9999. NaN compares false with every bound, so it needs a check that does not depend
  // on being below or above one.
  for (const double value : {-693594.0, 2958466.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e300}) {
    SCOPED_TRACE(value);
    EXPECT_THROW(DateTimeAxis::ToDateTime(value), core::ArgumentOutOfRangeError);
  }
}

struct DateAxisModel {
  PlotModel Model;
  std::shared_ptr<DateTimeAxis> Axis = std::make_shared<DateTimeAxis>();

  // The range is fixed before the update, so Ticks can be called as soon as the model is built.
  DateAxisModel(DateTime from, DateTime to) {
    Axis->SetMinimum(DateTimeAxis::ToDouble(from));
    Axis->SetMaximum(DateTimeAxis::ToDouble(to));
    Model.Axes().Add(Axis);
    Model.Update(true);
  }
};

TEST(DateTimeAxisTest, TicksFallOnWholeDaysOrHours) {
  DateAxisModel week(DateTime(2024, 3, 1, 16, 0, 0), DateTime(2024, 3, 8, 9, 0, 0));
  week.Axis->SetIntervalType(DateTimeIntervalType::Days);
  week.Axis->SetMinorIntervalType(DateTimeIntervalType::Hours);
  const AxisTicks ticks = week.Axis->Ticks(1000, 60);
  // The range starts at 16:00 on 1 March and ends at 09:00 on the 8th, so the midnights inside it
  // are those of the 2nd to the 8th.
  ASSERT_EQ(ticks.Major.size(), 7u);
  EXPECT_EQ(ticks.Labels.front().Text, "2024-03-02 00:00");
  EXPECT_EQ(ticks.Labels.back().Text, "2024-03-08 00:00");
  for (const double minor : ticks.Minor) {
    EXPECT_EQ(DateTimeAxis::ToDateTime(minor).Minute(), 0);
  }
  EXPECT_GT(ticks.Minor.size(), ticks.Major.size());

  DateAxisModel day(DateTime(2024, 3, 1, 0, 0, 0), DateTime(2024, 3, 2, 0, 0, 0));
  day.Axis->SetIntervalType(DateTimeIntervalType::Hours);
  // A day on 600 pixels gives 25 pixels an hour. A spacing of 80 stands for 3.2 hours, which has
  // to become a whole number of hours.
  const AxisTicks hours = day.Axis->Ticks(600, 80);
  ASSERT_FALSE(hours.Labels.empty());
  for (const TickLabel& label : hours.Labels) {
    EXPECT_EQ(DateTimeAxis::ToDateTime(label.Value).Minute(), 0) << label.Text;
  }
  // The hour step divides the day, so midnight starts and ends it.
  EXPECT_EQ(24 % (hours.Labels.size() - 1), 0u);
}

TEST(DateTimeAxisTest, LabelsUseTheFormatterOrTheSortableDefault) {
  DateAxisModel span(DateTime(2024, 3, 1), DateTime(2024, 3, 3));
  span.Axis->SetMajorStep(1.0);
  EXPECT_EQ(span.Axis->Ticks(500, 10).Labels.at(1).Text, "2024-03-02 00:00");

  // The formatter is handed the raw day count and has to turn it into a date itself.
  span.Axis->SetLabelFormatter([](double value) {
    return core::FormatDateTime(DateTimeAxis::ToDateTime(value), "dd.MM.",
                                core::Culture::Invariant());
  });
  EXPECT_EQ(span.Axis->Ticks(500, 10).Labels.at(1).Text, "02.03.");
}

}  // namespace
}  // namespace platform::plot
