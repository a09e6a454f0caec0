/*
 * Checks how a plot model keeps its elements, finds their axes and decides when data ranges are
 * worked out again. Adding an element sets its parent, and removing it or destroying the model
 * clears that again. Invalidate updates the model first and then notifies subscribers, taking in
 * changed data only when told to. Axis set-ups that cannot work are reported as a PlotError at
 * that point, not when the elements are added.
 */
#include "platform/plot/PlotModel.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Error.h"
#include "platform/plot/LineAnnotation.h"
#include "platform/plot/PlotError.h"
#include "platform/plot/RectangleAnnotation.h"
#include "tests/platform/plot/ModelFixture.h"

namespace platform::plot {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(PlotModelTest, ElementsKnowTheirModelAndAreNeverAddedTwice) {
  PlotModel model;
  PlotModel other;
  auto overlay = std::make_shared<RectangleAnnotation>();
  EXPECT_EQ(overlay->Parent(), nullptr);

  model.Annotations().Add(overlay);
  EXPECT_EQ(overlay->Parent(), &model);
  EXPECT_TRUE(model.Annotations().Contains(overlay));
  // An element belongs to one model at a time, so a second add fails here as well as in another
  // model, and the count stays at one.
  EXPECT_THROW(model.Annotations().Add(overlay), core::InvalidOperationError);
  EXPECT_THROW(other.Annotations().Add(overlay), core::InvalidOperationError);
  EXPECT_EQ(model.Annotations().Count(), 1u);

  EXPECT_TRUE(model.Annotations().Remove(overlay));
  EXPECT_EQ(overlay->Parent(), nullptr);
  EXPECT_FALSE(model.Annotations().Contains(overlay));
  // Removing an element that is not there returns false and throws nothing.
  EXPECT_FALSE(model.Annotations().Remove(overlay));

  // Once removed, the element is free to join another model.
  other.Annotations().Add(overlay);
  EXPECT_EQ(overlay->Parent(), &other);
  EXPECT_THROW(model.Series().Add(nullptr), core::ArgumentMissingError);
}

TEST(PlotModelTest, ElementsOutlivingTheirModelLoseTheirParent) {
  auto axis = std::make_shared<LinearAxis>();
  {
    PlotModel model;
    model.Axes().Add(axis);
  }
  // The axis is still held here after its model is gone, so a parent that was not cleared would
  // point to a destroyed object.
  EXPECT_EQ(axis->Parent(), nullptr);
}

TEST(PlotModelTest, InvalidateWithoutDataUpdateKeepsTheDataRange) {
  testing::TwoAxisModel chart;
  auto line = chart.AddLine({{0, 1}, {10, 5}});
  int repaints = 0;
  bool lastUpdatedData = false;
  const core::Connection connection =
      chart.Model.Invalidated().Subscribe([&](const PlotInvalidatedArgs& args) {
        ++repaints;
        lastUpdatedData = args.UpdateData;
      });

  chart.Model.Invalidate(true);
  // Subscribers have run by the time Invalidate returns, so the counts can be read right away.
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(lastUpdatedData);
  EXPECT_EQ(chart.Y->ActualMaximum(), 5);

  // The model does not notice this point by itself. Invalidate(false) repaints but leaves the
  // ranges ending at 5 and 10, and only Invalidate(true) moves them to 9 and 20.
  line->Points().push_back({20, 9});
  chart.Model.Invalidate(false);
  EXPECT_EQ(repaints, 2);
  EXPECT_FALSE(lastUpdatedData);
  EXPECT_EQ(chart.Y->ActualMaximum(), 5);
  EXPECT_EQ(chart.X->ActualMaximum(), 10);

  chart.Model.Invalidate(true);
  EXPECT_EQ(chart.Y->ActualMaximum(), 9);
  EXPECT_EQ(chart.X->ActualMaximum(), 20);
}

TEST(PlotModelTest, AFailingInvalidateRepaintsNothingAndLeavesTheModelUsable) {
  testing::TwoAxisModel chart;
  chart.AddLine({{0, 1}, {1, 2}});
  int repaints = 0;
  const core::Connection connection =
      chart.Model.Invalidated().Subscribe([&](const PlotInvalidatedArgs&) { ++repaints; });

  chart.Y->SetMinimum(5);
  chart.Y->SetMaximum(3);
  // The range from 5 to 3 fails before subscribers are told, so nobody repaints from a broken
  // state. Correcting the maximum is enough to go on with the same model.
  EXPECT_THROW(chart.Model.Invalidate(true), PlotError);
  EXPECT_EQ(repaints, 0);

  chart.Y->SetMaximum(8);
  chart.Model.Invalidate(true);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(chart.Y->ActualMinimum(), 5);
  EXPECT_EQ(chart.Y->ActualMaximum(), 8);
}

TEST(PlotModelTest, ElementsFindTheirVerticalAxisByKeyOrTakeTheDefaults) {
  testing::TwoAxisModel chart;
  auto right = std::make_shared<LinearAxis>();
  right->SetPosition(AxisPosition::Right);
  right->SetKey("right");
  chart.Model.Axes().Add(right);

  auto keyed = chart.AddLine({{0, 100}, {1, 200}});
  // The key is set after the line was added, which is early enough because axes are looked up
  // during Invalidate.
  keyed->SetYAxisKey("right");
  auto unkeyed = chart.AddLine({{0, 1}, {1, 2}});
  auto marker = std::make_shared<LineAnnotation>();
  chart.Model.Annotations().Add(marker);
  chart.Model.Invalidate(true);

  EXPECT_EQ(chart.Model.DefaultXAxis(), chart.X.get());
  // There are now two vertical axes; Y stays the default and serves the line without a key as well
  // as the marker.
  EXPECT_EQ(chart.Model.DefaultYAxis(), chart.Y.get());
  EXPECT_EQ(keyed->YAxis(), right.get());
  EXPECT_EQ(unkeyed->YAxis(), chart.Y.get());
  EXPECT_EQ(marker->XAxis(), chart.X.get());
  EXPECT_EQ(marker->YAxis(), chart.Y.get());
  // Each axis takes only the data drawn on it.
  EXPECT_EQ(right->ActualMinimum(), 100);
  EXPECT_EQ(chart.Y->ActualMaximum(), 2);
}

TEST(PlotModelTest, ImpossibleAxisSetUpsArePlotErrors) {
  {
    testing::TwoAxisModel chart;
    chart.AddLine({{0, 1}})->SetYAxisKey("missing");
    EXPECT_THROW(chart.Model.Update(true), PlotError);
  }
  {
    testing::TwoAxisModel chart;
    // A key naming the horizontal axis is not a vertical axis.
    chart.X->SetKey("x");
    chart.AddLine({{0, 1}})->SetYAxisKey("x");
    EXPECT_THROW(chart.Model.Update(true), PlotError);
  }
  {
    testing::TwoAxisModel chart;
    // Both axes now have the key y, which fails even though no series asks for it.
    chart.X->SetKey("y");
    EXPECT_THROW(chart.Model.Update(true), PlotError);
  }
  {
    PlotModel model;
    // Even a line without points needs axes, and this model has none.
    model.Series().Add(std::make_shared<LineSeries>());
    EXPECT_THROW(model.Update(true), PlotError);
  }
}

TEST(PlotModelTest, NaNValuesLeaveTheRangeButTheirPositionsCount) {
  testing::TwoAxisModel chart;
  // The last point has no usable x, so its 100 stays out of the vertical range, which ends at 4.
  // The NaN at x = 5 likewise leaves that range alone.
  chart.AddLine({{0, 2}, {5, NaN}, {9, 4}, {NaN, 100}});
  chart.Model.Update(true);
  EXPECT_EQ(chart.X->DataMinimum(), 0);
  EXPECT_EQ(chart.X->DataMaximum(), 9);
  EXPECT_EQ(chart.Y->DataMinimum(), 2);
  EXPECT_EQ(chart.Y->DataMaximum(), 4);
}

}  // namespace
}  // namespace platform::plot
