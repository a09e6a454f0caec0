/*
 * Checks how an axis settles its visible range from data, fixed ends and absolute limits, and how
 * zooming and panning move it. The tests configure an axis, run the model's Update and read the
 * actual range; Update throws a PlotError when no range is left. Zoom and Pan work on the range
 * that Update settled and show at once, without another update.
 */
#include "platform/plot/Axis.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Error.h"
#include "platform/plot/PlotError.h"
#include "tests/platform/plot/ModelFixture.h"

namespace platform::plot {
namespace {

using Limit = std::optional<double>;

// Without data the range is 0 to 1. A lone value of 7 is widened by one on both sides to 6 to 8.
// If only one end is fixed and there is no data, the other lies one unit away, so a minimum of 5
// gives 5 to 6.
TEST(AxisRangeTest, ActualRangeFromDataSettingsAndAbsoluteLimits) {
  struct Case {
    const char* name;
    std::vector<double> values;
    Limit minimum, maximum, absoluteMinimum, absoluteMaximum;
    double expectedMinimum, expectedMaximum;
  } cases[] = {
      {"no data", {}, {}, {}, {}, {}, 0, 1},
      {"data", {-3, 20}, {}, {}, {}, {}, -3, 20},
      {"one value widened", {7, 7}, {}, {}, {}, {}, 6, 8},
      {"fixed range over data", {-3, 20}, 0, 12, {}, {}, 0, 12},
      {"data clamped to limits", {-30, 40}, {}, {}, -25, 25, -25, 25},
      {"minimum below absolute minimum", {}, -6, 3, -1, {}, -1, 3},
      {"fixed minimum, no data", {}, 5, {}, {}, {}, 5, 6},
      {"fixed maximum, no data", {}, {}, -4, {}, {}, -5, -4},
      {"fixed minimum below data", {3, 4}, 0, {}, {}, {}, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TwoAxisModel chart;
    auto line = chart.AddLine({});
    for (const double value : c.values) line->Points().push_back({0, value});
    chart.Y->SetMinimum(c.minimum);
    chart.Y->SetMaximum(c.maximum);
    chart.Y->SetAbsoluteMinimum(c.absoluteMinimum);
    chart.Y->SetAbsoluteMaximum(c.absoluteMaximum);
    // The points were pushed straight into the series, so a data update has to follow before they
    // count.
    chart.Model.Update(true);
    EXPECT_EQ(chart.Y->ActualMinimum(), c.expectedMinimum);
    EXPECT_EQ(chart.Y->ActualMaximum(), c.expectedMaximum);
    // The setting itself is kept as it was given.
    EXPECT_EQ(chart.Y->Minimum(), c.minimum);
  }
}

// Equal fixed ends fail as well; they are not widened as a lone data value is. In the last case 0
// to 10 shares nothing with the limits 20 to 30.
TEST(AxisRangeTest, RangesEmptyAfterClampingArePlotErrors) {
  struct Case {
    const char* name;
    Limit minimum, maximum, absoluteMinimum, absoluteMaximum;
  } cases[] = {
      {"minimum above maximum", 5, 3, {}, {}},
      {"minimum equal to maximum", 4, 4, {}, {}},
      {"limits cut everything off", 0, 10, 20, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TwoAxisModel chart;
    chart.Y->SetMinimum(c.minimum);
    chart.Y->SetMaximum(c.maximum);
    chart.Y->SetAbsoluteMinimum(c.absoluteMinimum);
    chart.Y->SetAbsoluteMaximum(c.absoluteMaximum);
    EXPECT_THROW(chart.Model.Update(true), PlotError);
  }
}

// Twenty categories showing the last nine, able to pan back to the start.
TEST(AxisRangeTest, PanStaysWithinTheAbsoluteLimitsAndResetDropsIt) {
  testing::TwoAxisModel chart;
  chart.X->SetAbsoluteMinimum(-1);
  chart.X->SetMaximum(20);
  chart.X->SetAbsoluteMaximum(20);
  chart.X->SetMinimum(11);
  chart.Model.Update(true);
  EXPECT_EQ(chart.X->ActualMinimum(), 11);

  chart.X->Pan(-5);
  EXPECT_EQ(chart.X->ActualMinimum(), 6);
  EXPECT_EQ(chart.X->ActualMaximum(), 15);
  // Panning too far stops at the limit and keeps the width: the nine units now run from -1 to 8.
  chart.X->Pan(-100);
  EXPECT_EQ(chart.X->ActualMinimum(), -1);
  EXPECT_EQ(chart.X->ActualMaximum(), 8);
  // The panned range survives an update. Only Reset drops it, and the next update returns to the
  // fixed 11 to 20.
  chart.Model.Update(false);
  EXPECT_EQ(chart.X->ActualMinimum(), -1);

  chart.X->Reset();
  chart.Model.Update(false);
  EXPECT_EQ(chart.X->ActualMinimum(), 11);
  EXPECT_EQ(chart.X->ActualMaximum(), 20);
}

TEST(AxisRangeTest, ZoomAndPanDoNothingWhenSwitchedOff) {
  testing::TwoAxisModel chart;
  chart.Y->SetMinimum(0);
  chart.Y->SetMaximum(60);
  chart.Y->SetIsZoomEnabled(false);
  chart.Y->SetIsPanEnabled(false);
  chart.Model.Update(true);
  // Calls on a switched-off axis are ignored without an error.
  chart.Y->Zoom(10, 20);
  chart.Y->Pan(5);
  EXPECT_EQ(chart.Y->ActualMinimum(), 0);
  EXPECT_EQ(chart.Y->ActualMaximum(), 60);

  chart.Y->SetIsZoomEnabled(true);
  chart.Y->SetAbsoluteMaximum(15);
  // Zoom cuts at the absolute limit where Pan would shift, so 10 to 20 becomes 10 to 15.
  chart.Y->Zoom(10, 20);
  EXPECT_EQ(chart.Y->ActualMinimum(), 10);
  EXPECT_EQ(chart.Y->ActualMaximum(), 15);
  EXPECT_THROW(chart.Y->Zoom(3, 3), core::ArgumentError);
}

TEST(AxisRangeTest, StepsMustBePositive) {
  testing::TwoAxisModel chart;
  // Infinity is refused too, so a step has to be finite as well as positive.
  for (const double step : {0.0, -1.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(chart.Y->SetMajorStep(step), core::ArgumentOutOfRangeError);
    EXPECT_THROW(chart.Y->SetMinorStep(step), core::ArgumentOutOfRangeError);
  }
  chart.Y->SetMajorStep(std::nullopt);
  EXPECT_FALSE(chart.Y->MajorStep().has_value());
}

}  // namespace
}  // namespace platform::plot
