/*
 * Checks the distribution chart from three sides: the numbers on its axes and series, the overlay
 * and zero line that depend on whether there is a range to show, and the drawn pixels. The helpers
 * build records for a run of positions, a test hands them to Update, and the assertions then read
 * the builder's model. The last test goes a step further and renders that model to an image. Every
 * test makes its own builder, so no chart state passes between tests, but within a test the order
 * of Update and Clear matters.
 */
#include "charts/DistributionChartBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "charts/ChartPalette.h"
#include "platform/ui/PlotView.h"
#include "resources/TextResourceSet3.h"
#include "tests/charts/ChartTest.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {
namespace {

using platform::render::testing::ColumnHas;
using platform::render::testing::Near;
using Texts = TextResourceSet3;

// The first and the fifth value change with the position, and the divisor is 10.0 so that the
// tenths survive: position 3 gives 4 and 5.3. The sixth value is a parameter because the vertical
// scale depends on it.
DistributionRecord At(int position, double sixth = 5) {
  return {position, 1.0 + position, 2, 3, 4, 5.0 + position / 10.0, sixth};
}

// Both ends are included, so Positions(-3, 20) yields 24 records; a last below first yields none.
std::vector<DistributionRecord> Positions(int first, int last, double sixth = 5) {
  std::vector<DistributionRecord> records;
  for (int position = first; position <= last; ++position) records.push_back(At(position, sixth));
  return records;
}

using DistributionChartBuilderTest = ChartTest;

TEST_F(DistributionChartBuilderTest, StartsWaitingOverAnEmptyPlotWithTheTitleInTheAxis) {
  DistributionChartBuilder chart("Heat");
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
  EXPECT_TRUE(chart.Model()->Series().Empty());
  // The title is looked for as a part of the axis title, so other text may stand around it.
  EXPECT_NE(chart.HorizontalAxis()->Title().find("Heat"), std::string::npos);
  EXPECT_EQ(chart.VerticalAxis()->Maximum(), 12);
  EXPECT_EQ(chart.VerticalAxis()->MajorStep(), 2);
  EXPECT_EQ(chart.VerticalAxis()->MinorStep(), 1);
  EXPECT_EQ(chart.HorizontalAxis()->MajorStep(), 5);
  EXPECT_EQ(chart.HorizontalAxis()->MinorStep(), 1);
  EXPECT_EQ(chart.HorizontalAxis()->AbsoluteMaximum(), 25);
}

// Top is expected for both the visible and the absolute maximum of the vertical axis. An absent
// Range means that the records do not span two positions, which also changes the expected overlay
// and zero line.
struct UpdateCase {
  const char* Name;
  std::vector<DistributionRecord> Records;
  double Top;
  std::optional<std::pair<double, double>> Range;
};

TEST_F(DistributionChartBuilderTest, UpdateScalesToTheSixthValueAndFitsThePositions) {
  // The top stays at 12 until the sixth value passes it, then rises to the next multiple of 2:
  // 12.1 and 13 both give 14, and 14 stays 14. The horizontal range leaves one position free on
  // either side, so 0 to 4 becomes -1 to 5. Two records at position 3 count as one position and
  // give no range.
  const UpdateCase cases[] = {
      {"empty list", {}, 12, std::nullopt},
      {"one position", {At(3), At(3, 8)}, 12, std::nullopt},
      {"sixth up to 12", Positions(0, 4, 12.0), 12, {{-1, 5}}},
      {"sixth up to 12.1", Positions(0, 4, 12.1), 14, {{-1, 5}}},
      {"sixth up to 13", Positions(0, 4, 13), 14, {{-1, 5}}},
      {"sixth up to 14", Positions(0, 4, 14), 14, {{-1, 5}}},
      {"offsets -3 to 20", Positions(-3, 20), 12, {{-4, 21}}},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE(c.Name);
    DistributionChartBuilder chart("Heat");
    chart.Update(c.Records);
    for (const auto& series : chart.Series()) {
      // The points are stored even when no range can be shown: the two records at position 3 still
      // make two points in each series.
      EXPECT_EQ(series->Points().size(), c.Records.size());
      EXPECT_EQ(series->Parent(), chart.Model().get());
    }
    EXPECT_EQ(chart.VerticalAxis()->Maximum(), c.Top);
    EXPECT_EQ(chart.VerticalAxis()->AbsoluteMaximum(), c.Top);
    if (c.Range) {
      EXPECT_EQ(chart.HorizontalAxis()->Minimum(), c.Range->first);
      EXPECT_EQ(chart.HorizontalAxis()->AbsoluteMinimum(), c.Range->first);
      EXPECT_EQ(chart.HorizontalAxis()->Maximum(), c.Range->second);
      EXPECT_EQ(chart.HorizontalAxis()->AbsoluteMaximum(), c.Range->second);
      EXPECT_EQ(chart.OverlayText(), std::nullopt);
      EXPECT_NE(chart.ZeroLine()->Parent(), nullptr);
    } else {
      // Without a range the axis keeps its wide limit of -25 and has no visible minimum set.
      EXPECT_EQ(chart.HorizontalAxis()->AbsoluteMinimum(), -25);
      EXPECT_EQ(chart.HorizontalAxis()->Minimum(), std::nullopt);
      EXPECT_EQ(chart.OverlayText(), Texts::ChartNoDataText());
      EXPECT_EQ(chart.ZeroLine()->Parent(), nullptr);
    }
  }
}

TEST_F(DistributionChartBuilderTest, ClearEmptiesTheSeriesAndKeepsTheRanges) {
  DistributionChartBuilder chart("Heat");
  chart.Update(Positions(-3, 20, 15));
  // The second, equal Update must replace the first: 24 points and six series, not 48 and twelve.
  chart.Update(Positions(-3, 20, 15));
  EXPECT_EQ(chart.Series()[0]->Points().size(), 24u);
  EXPECT_EQ(chart.Model()->Series().Count(), 6u);
  chart.Clear();
  for (const auto& series : chart.Series()) EXPECT_TRUE(series->Points().empty());
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
  // The scales survive Clear: 15 was rounded up to 16, and position 20 plus one gives 21.
  EXPECT_EQ(chart.VerticalAxis()->Maximum(), 16);
  EXPECT_EQ(chart.HorizontalAxis()->Maximum(), 21);
}

TEST_F(DistributionChartBuilderTest, OnePositionBeyondTheLimitsShowsNoData) {
  DistributionChartBuilder chart("Heat");
  platform::ui::PlotView view;
  view.SetModel(chart.Model());
  RunPosted();
  // One position outside -25..25 leaves the horizontal axis without a range it can show.
  for (const int position : {30, -26}) {
    SCOPED_TRACE(position);
    // The posted work of the step before has run by now, so a higher count further down comes from
    // this Update and not from attaching the model.
    const std::size_t shown = view.RepaintRequests();
    chart.Update({At(position), At(position, 8)});
    RunPosted();
    EXPECT_GT(view.RepaintRequests(), shown);
    // Unlike the two records at position 3 in the update cases, these leave no points behind.
    for (const auto& series : chart.Series()) EXPECT_TRUE(series->Points().empty());
    EXPECT_EQ(chart.OverlayText(), Texts::ChartNoDataText());
    EXPECT_EQ(chart.Overlay()->Parent(), chart.Model().get());
  }
  // The same builder must recover: a usable range after the two rejected ones fills the series and
  // takes the overlay away.
  chart.Update(Positions(-3, 20));
  RunPosted();
  EXPECT_EQ(chart.Series()[0]->Points().size(), 24u);
  EXPECT_EQ(chart.OverlayText(), std::nullopt);
}

// The height of the ink of a horizontal line drawn at that screen row.
int LineHeight(const platform::render::ImageSurface& image, int x, double row) {
  // The probed strip is one pixel wide and reaches 8 rows above and below the line, so a grid line
  // inside it would be measured too. Callers therefore pass a column and a value that lie between
  // grid lines. A strip without ink gives 0.
  const auto ink = platform::render::testing::InkBounds(image, {double(x), row - 8, 1, 16},
                                                        ChartPalette::PlotArea());
  return ink ? int(ink->Height) : 0;
}

TEST_F(DistributionChartBuilderTest, DrawsTheFittedAxisTheZeroLineAndTheThickSixthSeries) {
  DistributionChartBuilder chart("Heat");
  std::vector<DistributionRecord> records;
  for (int position = -3; position <= 20; ++position) {
    // Constant values make each series a horizontal line, and the halves keep the lines off the
    // grid, whose steps are whole numbers. The top value of 10.5 leaves the scale at 12.
    records.push_back({position, 3.5, 5.5, 6.5, 7.5, 8.5, 10.5});
  }
  chart.Update(records);
  const RenderedChart drawn = Render(*chart.Model(), "distribution");
  const auto& area = drawn.Layout.PlotArea;
  const auto* x = drawn.Layout.Find(chart.HorizontalAxis().get());
  const auto* y = drawn.Layout.Find(chart.VerticalAxis().get());
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Scale.Minimum(), -4);
  EXPECT_EQ(x->Scale.Maximum(), 21);
  EXPECT_EQ(y->Scale.Maximum(), 12);

  const int zero = int(x->Scale.ToScreen(0));
  EXPECT_TRUE(ColumnHas(drawn.Image, zero, int(area.Top()) + 2, int(area.Top()) + 20,
                        ChartPalette::ZeroLine()));
  // Between the zero line and the next grid line only the plot area's own colour shows.
  const int empty = int(x->Scale.ToScreen(0.5));
  // 11.5 lies above the highest series at 10.5, so no line crosses this pixel.
  EXPECT_TRUE(
      Near(drawn.Image.PixelAt(empty, int(y->Scale.ToScreen(11.5))), ChartPalette::PlotArea(), 3));
  // Twenty pixels left of the plot the margin must not carry the plot area's colour.
  EXPECT_FALSE(Near(drawn.Image.PixelAt(int(area.Left()) - 20, int(area.Top()) + 5),
                    ChartPalette::PlotArea(), 3));

  // The sixth series is twice as thick as the first.
  const int column = int(x->Scale.ToScreen(7.5));
  EXPECT_TRUE(
      Near(drawn.Image.PixelAt(column, int(y->Scale.ToScreen(10.5))), ChartPalette::Dark(), 30));
  EXPECT_TRUE(Near(drawn.Image.PixelAt(column, int(y->Scale.ToScreen(3.5))),
                   ChartPalette::Category1(), 30));
  const int sixth = LineHeight(drawn.Image, column, y->Scale.ToScreen(10.5));
  const int first = LineHeight(drawn.Image, column, y->Scale.ToScreen(3.5));
  // A difference of two pixels, rather than an exact factor, leaves room for rounding to whole
  // rows.
  EXPECT_GE(sixth, first + 2) << sixth << " against " << first;
}

}  // namespace
}  // namespace velkaro::test
