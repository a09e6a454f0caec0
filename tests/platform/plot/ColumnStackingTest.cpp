/*
 * Checks how column series turn into bars: the category an item lands in, where its bar starts and
 * ends, and which of the side-by-side groups it stands in. Bars come out series by series in the
 * order of adding, and the checks by index depend on that. The model is updated before stacking,
 * which also fits both axes around the bars.
 */
#include "platform/plot/ColumnStacking.h"

#include <gtest/gtest.h>

#include "platform/plot/CategoryAxis.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/PlotError.h"
#include "platform/plot/PlotModel.h"

namespace platform::plot {
namespace {

struct ColumnModel {
  PlotModel Model;
  std::shared_ptr<CategoryAxis> Categories = std::make_shared<CategoryAxis>();
  std::shared_ptr<LinearAxis> Values = std::make_shared<LinearAxis>();

  ColumnModel() {
    // Add gives every series this same key; if the two differed, Update would find no vertical
    // axis and throw.
    Values->SetKey("v");
    Model.Axes().Add(Values);
    Model.Axes().Add(Categories);
  }

  std::shared_ptr<ColumnSeries> Add(bool stacked, std::vector<ColumnItem> items) {
    auto series = std::make_shared<ColumnSeries>();
    series->SetIsStacked(stacked);
    series->SetYAxisKey("v");
    series->Items() = std::move(items);
    Model.Series().Add(series);
    return series;
  }

  // The pointers are borrowed from the model and are valid only while it holds the series. The
  // casts succeed because Add puts in nothing but column series.
  std::vector<ColumnBar> Bars() {
    Model.Update(true);
    std::vector<const ColumnSeries*> columns;
    for (const auto& series : Model.Series()) {
      columns.push_back(dynamic_cast<const ColumnSeries*>(series.get()));
    }
    return StackColumns(columns);
  }
};

TEST(ColumnStackingTest, StackedSeriesPileUpPerCategory) {
  ColumnModel chart;
  chart.Add(true, {{30, 0}, {10, 1}});
  chart.Add(true, {{50, 0}, {-20, 1}});
  chart.Add(true, {{20, 0}, {-5, 1}});
  const std::vector<ColumnBar> bars = chart.Bars();
  ASSERT_EQ(bars.size(), 6u);
  // Category 0 piles up 30, 50 and 20 to reach 100. In category 1 negative values pile separately
  // from positive ones: 10 rises from 0, -20 hangs from 0, and -5 goes on from -20 to -25. Top is
  // the end away from zero, so it lies below Bottom for negative bars.
  struct Expected {
    int category;
    double bottom, top;
  } expected[] = {{0, 0, 30}, {1, 0, 10}, {0, 30, 80}, {1, 0, -20}, {0, 80, 100}, {1, -20, -25}};
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bars[i].Category, expected[i].category);
    EXPECT_EQ(bars[i].Bottom, expected[i].bottom);
    EXPECT_EQ(bars[i].Top, expected[i].top);
    EXPECT_EQ(bars[i].Group, 0);
    EXPECT_EQ(bars[i].GroupCount, 1);
  }
  // The value axis covers the stacked totals, not the single items, and the category axis reaches
  // half a slot beyond categories 0 and 1.
  EXPECT_EQ(chart.Values->ActualMinimum(), -25);
  EXPECT_EQ(chart.Values->ActualMaximum(), 100);
  EXPECT_EQ(chart.Categories->ActualMinimum(), -0.5);
  EXPECT_EQ(chart.Categories->ActualMaximum(), 1.5);
}

TEST(ColumnStackingTest, UnstackedSeriesStandSideBySideAndNaNItemsAreSkipped) {
  ColumnModel chart;
  // The NaN item gives no bar but still takes up a position, so the 6 lands in category 2.
  chart.Add(false, {{4, -1}, {std::numeric_limits<double>::quiet_NaN(), -1}, {6, -1}});
  // Stacked series share one group even with an unstacked one between them. The four series get
  // groups 0, 1, 2 and 1, and the last bar stands on the first stacked one, from 1 to 4.
  chart.Add(true, {{1, 0}});
  chart.Add(false, {{2, 0}});
  chart.Add(true, {{3, 0}});
  const std::vector<ColumnBar> bars = chart.Bars();
  ASSERT_EQ(bars.size(), 5u);
  // Items without a category index take their position in the list.
  EXPECT_EQ(bars[1].Category, 2);
  EXPECT_EQ(bars[1].Item, 2u);
  EXPECT_EQ(bars[0].Group, 0);
  EXPECT_EQ(bars[2].Group, 1);
  EXPECT_EQ(bars[3].Group, 2);
  EXPECT_EQ(bars[4].Group, 1);
  EXPECT_EQ(bars[4].Bottom, 1);
  EXPECT_EQ(bars[4].Top, 4);
  for (const ColumnBar& bar : bars) EXPECT_EQ(bar.GroupCount, 3);
}

TEST(ColumnStackingTest, LabelsWidenTheCategoryRangeAndColumnsNeedACategoryAxis) {
  ColumnModel chart;
  chart.Categories->Labels() = {"a", "b", "c", "d"};
  chart.Add(true, {{1, 0}});
  chart.Model.Update(true);
  // The fourth label has index 3 and half a slot is added, although only category 0 holds data.
  EXPECT_EQ(chart.Categories->ActualMaximum(), 3.5);

  PlotModel linear;
  auto x = std::make_shared<LinearAxis>();
  x->SetPosition(AxisPosition::Bottom);
  linear.Axes().Add(x);
  linear.Axes().Add(std::make_shared<LinearAxis>());
  linear.Series().Add(std::make_shared<ColumnSeries>());
  EXPECT_THROW(linear.Update(true), PlotError);
}

}  // namespace
}  // namespace platform::plot
