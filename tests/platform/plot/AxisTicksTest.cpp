/*
 * Checks which tick positions and labels an axis gives for a length in pixels and a label spacing.
 * Each test fixes the range, runs Update to settle it and then calls Ticks. Linear axes put ticks
 * on multiples of a chosen or given step, while category axes put labels on the slots and major
 * ticks on the borders between them.
 */
#include "platform/plot/AxisTicks.h"

#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "platform/plot/CategoryAxis.h"
#include "tests/platform/plot/ModelFixture.h"

namespace platform::plot {
namespace {

std::vector<std::string> Texts(const AxisTicks& ticks) {
  std::vector<std::string> texts;
  for (const TickLabel& label : ticks.Labels) texts.push_back(label.Text);
  return texts;
}

TEST(AxisTicksTest, LinearStepsAreNiceOrAsGiven) {
  // In the automatic case 12 units on 300 pixels give 25 pixels a unit, so a spacing of 40 needs
  // 1.6 units and the step becomes 2. A given step of 2 is kept although its 50 pixels are below
  // the spacing of 200. Minor counts include both ends: 0 to 12 by 1 makes 13.
  struct Case {
    const char* name;
    double minimum, maximum;
    std::optional<double> majorStep, minorStep;
    double pixels, spacing;
    std::vector<std::string> labels;
    size_t minorCount;
  } cases[] = {
      {"automatic", 0, 12, {}, {}, 300, 40, {"0", "2", "4", "6", "8", "10", "12"}, 25},
      {"given", 0, 12, 2, 1, 300, 200, {"0", "2", "4", "6", "8", "10", "12"}, 13},
      {"tenths", 0, 0.5, {}, {}, 500, 90, {"0", "0.1", "0.2", "0.3", "0.4", "0.5"}, 26},
      {"negative",
       -25,
       25,
       5,
       1,
       500,
       10,
       {"-25", "-20", "-15", "-10", "-5", "0", "5", "10", "15", "20", "25"},
       51},
  };
  // Labels follow the current culture, and the expected 0.1 needs a decimal point.
  core::Culture::SetCurrent(core::Culture::Invariant());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TwoAxisModel chart;
    chart.Y->SetMinimum(c.minimum);
    chart.Y->SetMaximum(c.maximum);
    chart.Y->SetMajorStep(c.majorStep);
    chart.Y->SetMinorStep(c.minorStep);
    chart.Model.Update(true);
    const AxisTicks ticks = chart.Y->Ticks(c.pixels, c.spacing);
    EXPECT_EQ(Texts(ticks), c.labels);
    EXPECT_EQ(ticks.Minor.size(), c.minorCount);
  }
}

// A step asked for that would put a million ticks on 100 pixels is widened instead.
TEST(AxisTicksTest, GivenStepsNeverCrowdTicksCloserThanAFewPixels) {
  testing::TwoAxisModel chart;
  chart.Y->SetMinimum(0);
  chart.Y->SetMaximum(1e6);
  chart.Y->SetMajorStep(1);
  chart.Y->SetMinorStep(1);
  chart.Model.Update(true);
  const AxisTicks ticks = chart.Y->Ticks(100, 10);
  EXPECT_GE(ticks.Major.size(), 2u);
  // Fifty gaps on 100 pixels leave two pixels between major ticks, and the 25 minor gaps below
  // leave four.
  EXPECT_LE(ticks.Major.size(), 51u);
  EXPECT_LE(ticks.Minor.size(), 26u);
}

// Far from zero a step of one no longer changes a double; ticks must still end.
TEST(AxisTicksTest, RangesFarFromZeroGiveFewTicks) {
  testing::TwoAxisModel chart;
  // Doubles of this size are 16 apart, so 1e17 + 1 is 1e17 again and a loop that adds one would
  // never reach the end.
  chart.Y->SetMinimum(1e17);
  chart.Y->SetMaximum(1e17 + 64);
  chart.Model.Update(true);
  const AxisTicks linear = chart.Y->Ticks(300, 30);
  EXPECT_FALSE(linear.Major.empty());
  EXPECT_LE(linear.Major.size(), 151u);

  PlotModel model;
  auto categories = std::make_shared<CategoryAxis>();
  categories->SetMinimum(1e17);
  categories->SetMaximum(1e17 + 64);
  model.Axes().Add(categories);
  model.Update(true);
  const AxisTicks slots = categories->Ticks(300, 30);
  // A span of 64 holds at most 65 whole numbers, both ends included.
  EXPECT_LE(slots.Major.size(), 65u);
  EXPECT_LE(slots.Labels.size(), 65u);
}

TEST(AxisTicksTest, CategoryLabelsStandUnderSlotCentres) {
  PlotModel model;
  auto axis = std::make_shared<CategoryAxis>();
  axis->Labels() = {"a", "b", "c"};
  axis->SetMinimum(-1);
  axis->SetMaximum(3);
  model.Axes().Add(axis);
  model.Update(true);

  const AxisTicks ticks = axis->Ticks(400, 20);
  ASSERT_EQ(ticks.Labels.size(), 5u);
  EXPECT_EQ(ticks.Labels[1].Value, 0);
  // The slots run from -1 to 3, but only 0 to 2 have a label, so the outer two get empty text. The
  // borders at -1.5 and 3.5 fall outside the range.
  EXPECT_EQ(Texts(ticks), (std::vector<std::string>{"", "a", "b", "c", ""}));
  EXPECT_EQ(ticks.Major, (std::vector<double>{-0.5, 0.5, 1.5, 2.5}));

  // Slots narrower than a label show every n-th label only.
  const AxisTicks narrow = axis->Ticks(40, 20);
  EXPECT_EQ(Texts(narrow), (std::vector<std::string>{"a", "c"}));
}

TEST(AxisTicksTest, TheFormatterWritesTheLabels) {
  testing::TwoAxisModel chart;
  chart.Y->SetMinimum(0);
  chart.Y->SetMaximum(100);
  chart.Y->SetMajorStep(50);
  chart.Y->SetLabelFormatter([](double value) { return std::to_string(int(value)) + " %"; });
  chart.Model.Update(true);
  EXPECT_EQ(Texts(chart.Y->Ticks(200, 20)), (std::vector<std::string>{"0 %", "50 %", "100 %"}));
}

}  // namespace
}  // namespace platform::plot
