/*
 * Checks the rectangles and lines that PlotLayout::Compute works out, without drawing a pixel. A
 * test takes a reference chart, changes the legend or the axes of its model, and passes it through
 * LayOut for an image of a chosen size. The results are mostly compared with one another, such as
 * legend against plot area, and not with fixed coordinates, so the checks do not hang on exact
 * font sizes.
 */
#include "platform/render/PlotLayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/render/ReferenceCharts.h"

namespace platform::render {
namespace {

// The image starts at 0,0, so a resulting rectangle can be held directly against width and height.
// The theme is the default one, which leaves the model and the size as the only things that vary.
PlotLayout LayOut(const plot::PlotModel& model, double width, double height) {
  const TextPainter text;
  return PlotLayout::Compute(model, {0, 0, width, height}, text, PlotTheme());
}

TEST(PlotLayoutTest, AHorizontalLegendWrapsWithinTheImage) {
  testing::StackedColumnChart chart;
  chart.Model.Legend().Orientation = plot::LegendOrientation::Horizontal;
  chart.Model.Legend().Placement = plot::LegendPlacement::Outside;
  const PlotLayout wide = LayOut(chart.Model, 900, 400);
  const PlotLayout narrow = LayOut(chart.Model, 260, 400);
  ASSERT_TRUE(wide.Legend && narrow.Legend);
  // The same entries at 260 instead of 900 wide no longer fit on one row, and the extra rows make
  // the legend taller.
  EXPECT_GT(narrow.Legend->Bounds.Height, wide.Legend->Bounds.Height);
  // One row when there is room: every entry on the first entry's line.
  for (const LegendEntryLayout& entry : wide.Legend->Entries) {
    EXPECT_EQ(entry.Symbol.Y, wide.Legend->Entries[0].Symbol.Y);
  }
  const Rect image{0, 0, 260, 400};
  EXPECT_TRUE(image.Contains(narrow.Legend->Bounds));
  for (const LegendEntryLayout& entry : narrow.Legend->Entries) {
    EXPECT_TRUE(narrow.Legend->Bounds.Contains(entry.Label.Bounds));
  }
  // The room of an outside legend comes off the plot area.
  EXPECT_LT(narrow.PlotArea.Height, wide.PlotArea.Height);
}

// A model that says nothing of its legend gets it above the plot area, side by side, so that it
// covers none of the data.
TEST(PlotLayoutTest, ADefaultLegendStandsAboveThePlotArea) {
  testing::StackedColumnChart chart;
  const PlotLayout layout = LayOut(chart.Model, 600, 400);
  ASSERT_TRUE(layout.Legend);
  EXPECT_LE(layout.Legend->Bounds.Bottom(), layout.PlotArea.Top());
  for (const LegendEntryLayout& entry : layout.Legend->Entries) {
    EXPECT_EQ(entry.Symbol.Y, layout.Legend->Entries[0].Symbol.Y);
  }
}

TEST(PlotLayoutTest, LegendPositionsInsideAndOutside) {
  struct Case {
    plot::LegendPlacement placement;
    plot::LegendPosition position;
  } cases[] = {
      {plot::LegendPlacement::Inside, plot::LegendPosition::TopRight},
      {plot::LegendPlacement::Inside, plot::LegendPosition::BottomLeft},
      {plot::LegendPlacement::Outside, plot::LegendPosition::TopCenter},
      {plot::LegendPlacement::Outside, plot::LegendPosition::BottomRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.position));
    testing::StackedColumnChart chart;
    chart.Model.Legend().Placement = c.placement;
    chart.Model.Legend().Position = c.position;
    const PlotLayout layout = LayOut(chart.Model, 600, 500);
    ASSERT_TRUE(layout.Legend);
    const Rect& legend = layout.Legend->Bounds;
    const Rect& area = layout.PlotArea;
    if (c.placement == plot::LegendPlacement::Inside) {
      EXPECT_TRUE(area.Contains(legend));
    } else if (c.position == plot::LegendPosition::TopCenter) {
      EXPECT_LE(legend.Bottom(), area.Top());
      EXPECT_NEAR(legend.Center().X, area.Center().X, 1);
    } else {
      // Below the bottom axis with its labels.
      EXPECT_GE(legend.Top(), layout.Find(chart.Categories.get())->Labels[0].Bounds.Bottom());
      EXPECT_LE(legend.Bottom(), 500);
    }
    const bool left = c.position == plot::LegendPosition::BottomLeft;
    const bool right = c.position == plot::LegendPosition::TopRight ||
                       c.position == plot::LegendPosition::BottomRight;
    if (left) {
      // The gaps on both sides are compared, whatever the axis widths: with an area from 50 to 590
      // and a legend from 60 to 160, the left gap is 10 and the right one 430.
      EXPECT_LT(legend.Left() - area.Left(), area.Right() - legend.Right());
    }
    if (right) {
      EXPECT_GT(legend.Left() - area.Left(), area.Right() - legend.Right());
    }
  }
}

TEST(PlotLayoutTest, AxesOnOneSideStackOutwardsInModelOrder) {
  testing::DualAxisChart chart;
  auto second = std::make_shared<plot::LinearAxis>();
  second->SetKey("second");
  second->SetTitle("Second");
  chart.Model.Axes().Add(second);
  // The chart's constructor invalidated the model before this axis existed, so the model is
  // updated again before it is laid out.
  chart.Model.Update(true);
  const PlotLayout layout = LayOut(chart.Model, 800, 450);
  const AxisLayout* first = layout.Find(chart.Left.get());
  const AxisLayout* outer = layout.Find(second.get());
  EXPECT_EQ(first->Line, layout.PlotArea.Left());
  // X falls towards the left edge, so standing further out means a smaller value than the left end
  // of the first axis's title, not just of its line.
  EXPECT_LT(outer->Line, first->Title->Bounds.Left());
  for (const PlacedText& label : outer->Labels) EXPECT_GE(label.Bounds.Left(), 0);
  EXPECT_GT(layout.Find(chart.Right.get())->Line, layout.PlotArea.Right() - 1);
}

}  // namespace
}  // namespace platform::render
