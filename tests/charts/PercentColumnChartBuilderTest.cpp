/*
 * Tests two builders of stacked percent columns, one that opens on the last nine columns and one
 * that shows all of them, mostly by running the same checks over both. Small helpers make the
 * records, Update takes them in, and the checks read the axis and series values, the model after
 * its own update has worked out the shown range, or the pixels and label boxes of a rendered
 * image. Local time is two hours ahead of the UTC dates in the records. Updates append, so a
 * second one on the same chart adds to the columns of the first.
 */
#include "charts/PercentColumnChartBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/ChartPalette.h"
#include "charts/PercentColumnChartBuilderB.h"
#include "platform/core/Culture.h"
#include "platform/core/Format.h"
#include "platform/render/PlotLabels.h"
#include "platform/render/PlotRenderer.h"
#include "resources/TextResourceSet3.h"
#include "tests/charts/ChartTest.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {
namespace {

using platform::core::DateTime;
using platform::core::DateTimeKind;
using platform::render::testing::InkBounds;
using platform::render::testing::Near;
using Texts = TextResourceSet3;

const DateTime FirstHour(2024, 3, 10, 8, 0, 0, 0, DateTimeKind::Utc);

// The five shares add up to 100 whatever the first one is: with 10 the last is 100 - 10 - 60 = 30,
// with 1 it is 39. A first share above 40 would make the last one negative.
MeasurementRecordA Column(int hour, double first = 10) {
  return {FirstHour.AddHours(hour), first, 15, 20, 25, 100 - first - 60};
}

std::vector<MeasurementRecordA> HourlyShares(int count) {
  std::vector<MeasurementRecordA> records;
  for (int hour = 0; hour < count; ++hour) records.push_back(Column(hour));
  return records;
}

std::unique_ptr<PercentColumnChartBuilderBase> Create(bool lastNine) {
  if (lastNine) return std::make_unique<PercentColumnChartBuilder>();
  return std::make_unique<PercentColumnChartBuilderB>();
}

// The value labels whose boxes reach into the plot area, as the renderer places them.
std::vector<platform::render::ColumnLabel> LabelsInView(
    const platform::plot::PlotModel& model, const platform::render::PlotLayout& layout) {
  const platform::render::PlotRenderer renderer;
  std::vector<platform::render::ColumnLabel> shown;
  const auto& area = layout.PlotArea;
  for (auto& label : platform::render::PlotLabels::ColumnTexts(model, layout, renderer.Text(),
                                                               renderer.Theme())) {
    const auto& box = label.Label.Bounds;
    // Only the left and right edges are compared, and strictly, so a label that merely touches the
    // side of the plot area is left out. Columns outside the shown range lie to the left or right
    // of the area.
    if (box.Right() > area.Left() && box.Left() < area.Right()) shown.push_back(std::move(label));
  }
  return shown;
}

using PercentColumnChartBuilderTest = ZonedChartTest<2>;

// The expected axis range after one update with n records. Maximum is n - 0.5, and the last-nine
// builder puts Minimum nine slots lower: 19.5 - 9 = 10.5 for twenty records, 2.5 - 9 = -6.5 for
// three.
struct RangeCase {
  const char* Name;
  bool LastNine;
  int Records;
  double Minimum;
  double AbsoluteMinimum;
  double Maximum;
  // What the axis shows after an update of the model.
  double ShownMinimum;
};

// Column i is centred on i, so the ranges end on slot borders: every column in view is whole.
TEST_F(PercentColumnChartBuilderTest, UpdateShowsTheLastNineColumnsOrAllWhole) {
  // With three records the requested minimum of -6.5 lies below the absolute minimum of -0.5, so
  // the axis shows -0.5 and the three columns fill the width instead of standing beside six empty
  // slots.
  const RangeCase cases[] = {
      {"twenty, last nine", true, 20, 10.5, -0.5, 19.5, 10.5},
      {"twenty, all", false, 20, -0.5, -0.5, 19.5, -0.5},
      {"three, last nine", true, 3, -6.5, -0.5, 2.5, -0.5},
      {"three, all", false, 3, -0.5, -0.5, 2.5, -0.5},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto chart = Create(c.LastNine);
    chart->Update(HourlyShares(c.Records));
    const auto& axis = *chart->CategoryAxis();
    EXPECT_EQ(axis.Minimum(), c.Minimum);
    EXPECT_EQ(axis.AbsoluteMinimum(), c.AbsoluteMinimum);
    EXPECT_EQ(axis.Maximum(), c.Maximum);
    EXPECT_EQ(axis.AbsoluteMaximum(), c.Maximum);
    EXPECT_EQ(chart->OverlayText(), std::nullopt);
    // The actual range is worked out by the model's update, so it is read only after this call;
    // the values above are the ones the builder requested.
    chart->Model()->Update(true);
    EXPECT_EQ(axis.ActualMinimum(), c.ShownMinimum);
    EXPECT_EQ(axis.ActualMaximum(), c.Maximum);
  }
}

TEST_F(PercentColumnChartBuilderTest, LastNineCanBePannedBackToTheFirstColumnUntilTheNextUpdate) {
  PercentColumnChartBuilder chart;
  chart.Update(HourlyShares(20));
  chart.Model()->Update(true);
  // The absolute minimum stops the pan, so the view ends exactly at the left border of column 0.
  chart.CategoryAxis()->Pan(-30);
  EXPECT_EQ(chart.CategoryAxis()->ActualMinimum(), -0.5);
  // The second batch repeats the same dates and is still appended, which makes 40 columns: the
  // range becomes 39.5 - 9 = 30.5 to 39.5, and the pan is dropped.
  chart.Update(HourlyShares(20));
  chart.Model()->Update(true);
  EXPECT_EQ(chart.CategoryAxis()->ActualMinimum(), 30.5);
  EXPECT_EQ(chart.CategoryAxis()->ActualMaximum(), 39.5);
}

TEST_F(PercentColumnChartBuilderTest, EmptyListShowsNoData) {
  for (const bool lastNine : {true, false}) {
    SCOPED_TRACE(lastNine);
    auto chart = Create(lastNine);
    chart->Update({});
    EXPECT_EQ(chart->OverlayText(), Texts::ChartNoDataText());
    EXPECT_TRUE(chart->CategoryAxis()->Labels().empty());
    EXPECT_EQ(chart->CategoryAxis()->Maximum(), std::nullopt);
    for (const auto& column : chart->Columns()) EXPECT_TRUE(column->Items().empty());
  }
}

TEST_F(PercentColumnChartBuilderTest, ColumnsFollowTheDatesAndUpdatesAppend) {
  PercentColumnChartBuilderB chart;
  // Out of date order, and two records of one date kept in list order.
  chart.Update({Column(5, 1), Column(1, 2), Column(5, 3), Column(3, 4)});
  chart.Update({Column(7, 5)});
  const auto& first = chart.Columns()[0]->Items();
  ASSERT_EQ(first.size(), 5u);
  // The first shares serve as names for the records: hours 1, 3, 5, 5, 7 carry 2, 4, 1, 3, 5,
  // where 1 before 3 shows that sorting keeps the list order of equal dates.
  const double values[] = {2, 4, 1, 3, 5};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(first[i].Value, values[i]) << i;
    EXPECT_EQ(first[i].CategoryIndex, i);
    // The series must agree on the index, or the shares of one record would stack in different
    // columns.
    EXPECT_EQ(chart.Columns()[4]->Items()[i].CategoryIndex, i);
  }
  EXPECT_EQ(chart.CategoryAxis()->Maximum(), 4.5);
  chart.Clear();
  EXPECT_TRUE(chart.CategoryAxis()->Labels().empty());
  EXPECT_TRUE(chart.Columns()[2]->Items().empty());
  EXPECT_EQ(chart.OverlayText(), Texts::ChartWaitingText());
  EXPECT_EQ(chart.Model()->Series().Count(), 5u);
}

// Month first in English, day first in German.
TEST_F(PercentColumnChartBuilderTest, BothLabelTheStoredDateInLocalTimeAsTheLanguageWritesIt) {
  for (const auto& [culture, label] : {std::pair{"en", "03/10 10:00"}, {"de", "10.03. 10:00"}}) {
    // The culture is shared state of the text resources, so it is set before the charts are made
    // and given back after the loop; left on German, it would change the labels that later tests
    // expect.
    Texts::SetCulture(&platform::core::Culture::Get(culture));
    for (const bool lastNine : {true, false}) {
      auto chart = Create(lastNine);
      chart->Update({Column(0)});
      EXPECT_EQ(chart->CategoryAxis()->Labels(), std::vector<std::string>{label})
          << culture << " " << lastNine;
    }
  }
  Texts::SetCulture(nullptr);
}

TEST_F(PercentColumnChartBuilderTest, DrawsStackedSharesWithTheirValuesAndTheLabelsInView) {
  for (const bool lastNine : {true, false}) {
    SCOPED_TRACE(lastNine);
    auto chart = Create(lastNine);
    chart->Update(HourlyShares(12));
    const RenderedChart drawn =
        Render(*chart->Model(), lastNine ? "percent-last-nine" : "percent-all");
    const auto* x = drawn.Layout.Find(chart->CategoryAxis().get());
    const auto* y = drawn.Layout.Find(chart->ValueAxis().get());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Labels.size(), lastNine ? 9u : 12u);
    // Hour 11 in local time, two hours later.
    EXPECT_EQ(x->Labels.back().Text, "03/10 21:00");
    // The value labels that the plot area shows, it shows whole.
    const auto inView = LabelsInView(*chart->Model(), drawn.Layout);
    for (const auto& label : inView) {
      const auto& box = label.Label.Bounds;
      EXPECT_GE(box.Left(), drawn.Layout.PlotArea.Left()) << label.Label.Text;
      EXPECT_LE(box.Right(), drawn.Layout.PlotArea.Right()) << label.Label.Text;
    }
    EXPECT_EQ(inView.size(), 5 * x->Labels.size());

    // Column 6 (away from the legend) stacks 10, 15, 20, 25 and 30 percent from the bottom.
    const double centre = x->Scale.ToScreen(6);
    // Running totals of the shares: segment n reaches from bounds[n] to bounds[n + 1], so the
    // third lies between 25 and 45 percent.
    const double bounds[] = {0, 10, 25, 45, 70, 100};
    const platform::core::Color fills[] = {ChartPalette::Category1(), ChartPalette::Category2(),
                                           ChartPalette::Category3(), ChartPalette::Category4(),
                                           ChartPalette::Category5()};
    const platform::core::Color labels[] = {ChartPalette::Light(), ChartPalette::Dark(),
                                            ChartPalette::Dark(), ChartPalette::Light(),
                                            ChartPalette::Dark()};
    for (int n = 0; n < 5; ++n) {
      SCOPED_TRACE(n);
      const double top = y->Scale.ToScreen(bounds[n + 1]);
      const double bottom = y->Scale.ToScreen(bounds[n]);
      // One category step in pixels. A quarter of it to the left of the centre is still on the
      // column but beside the value text, so the pixel there shows the bare fill.
      const double slot = x->Scale.ToScreen(6.5) - x->Scale.ToScreen(5.5);
      EXPECT_TRUE(
          Near(drawn.Image.PixelAt(int(centre - slot / 4), int((top + bottom) / 2)), fills[n], 20));
      // The value label stands in the middle of its own segment, in its label colour.
      const auto ink = InkBounds(
          drawn.Image, {centre - slot / 4, top + 1, slot / 2, bottom - top - 2}, fills[n], 60);
      // The searched box stops one pixel short of the segment at top and bottom, so a neighbour's
      // colour is not taken for ink. No ink at all means that the label is missing.
      ASSERT_TRUE(ink.has_value());
      EXPECT_NEAR(ink->Center().X, centre, 3);
      EXPECT_NEAR(ink->Center().Y, (top + bottom) / 2, 3);
      bool labelColour = false;
      for (int px = int(ink->Left()); px < int(ink->Right()); ++px) {
        for (int py = int(ink->Top()); py < int(ink->Bottom()); ++py) {
          labelColour = labelColour || Near(drawn.Image.PixelAt(px, py), labels[n], 30);
        }
      }
      EXPECT_TRUE(labelColour);
    }
  }
}

// The column chart's room on a phone.
constexpr PhoneScreen kScreens[] = {{"upright", 390, 560}, {"turned", 844, 250}};

// A phone upright (390 px) fits nine columns of about 24 px, narrower than a share written with
// its percent sign; turned (844 px), the columns are twice as wide.
TEST_F(PercentColumnChartBuilderTest, ValueLabelsFitTheirColumnsUprightAndTurned) {
  const platform::render::PlotRenderer renderer;
  const double textSize = renderer.Theme().TextFont.Size;
  for (const PhoneScreen& c : kScreens) {
    SCOPED_TRACE(c.Name);
    PercentColumnChartBuilder chart;
    std::vector<MeasurementRecordA> records = HourlyShares(23);
    records.push_back({FirstHour.AddHours(23), 100, 0, 0, 0, 0});
    chart.Update(records);
    const RenderedChart drawn = Render(*chart.Model(), c.Name, c.Width, c.Height);
    // Of the 24 columns, 15 to 23 are in view: eight with five labels each and the whole one with
    // a single label, 41 in all.
    const auto inView = LabelsInView(*chart.Model(), drawn.Layout);
    for (const auto& label : inView) {
      SCOPED_TRACE(label.Label.Text);
      EXPECT_GE(label.Label.Bounds.Left(), label.Column.Left());
      EXPECT_LE(label.Label.Bounds.Right(), label.Column.Right());
      // Two digits keep the size of the chart's other texts where their segment is as tall as
      // that text; only a whole column's share is too wide for it.
      const double fullHeight =
          renderer.Text().Measure(label.Label.Text, renderer.Theme().TextFont).Height;
      // A segment lower than the full-size text can only hold a smaller font; a taller one must
      // keep the theme's size, except under the label 100, whose size is left open here.
      if (fullHeight > label.Column.Height) {
        EXPECT_LT(label.Font.Size, textSize);
      } else if (label.Label.Text != "100") {
        EXPECT_EQ(label.Font.Size, textSize);
      }
    }
    // The whole column's four zero shares have no label.
    EXPECT_EQ(inView.size(), 5u * 9u - 4u);
  }
}

// Shares of any size at a phone's sizes, upright and turned: a value label is drawn only inside
// its own segment, in width and height, and every segment that can hold its label at the
// smallest size keeps it.
TEST_F(PercentColumnChartBuilderTest, ValueLabelsAreDrawnOnlyWhereTheirSegmentHoldsThem) {
  const auto columns = [](int count, std::vector<double> shares) {
    std::vector<MeasurementRecordA> records;
    for (int hour = 0; hour < count; ++hour) {
      records.push_back(
          {FirstHour.AddHours(hour), shares[0], shares[1], shares[2], shares[3], shares[4]});
    }
    return records;
  };
  struct Shape {
    const char* Name;
    std::vector<MeasurementRecordA> Records;
  };
  // The cases press on different limits: many columns make the segments narrow, at most 390 / 31,
  // about 12.6 px, on the upright phone; small shares make them low; zero shares give them no
  // height.
  const Shape shapes[] = {{"20 columns", HourlyShares(20)},
                          {"31 columns", HourlyShares(31)},
                          {"small shares", columns(6, {2, 4, 6, 8, 80})},
                          {"zero shares", columns(6, {0, 50, 0, 50, 0})},
                          {"a whole column", columns(6, {100, 0, 0, 0, 0})}};
  const platform::render::PlotRenderer renderer;
  for (const Shape& shape : shapes) {
    for (const PhoneScreen& screen : kScreens) {
      SCOPED_TRACE(std::string(shape.Name) + ", " + screen.Name);
      PercentColumnChartBuilderB chart;
      chart.Update(shape.Records);
      const RenderedChart drawn = Render(*chart.Model(), "fit", screen.Width, screen.Height);
      const auto labels = platform::render::PlotLabels::ColumnTexts(
          *chart.Model(), drawn.Layout, renderer.Text(), renderer.Theme());
      std::size_t held = 0;
      for (const auto& label : labels) {
        EXPECT_TRUE(label.Column.Contains(label.Label.Bounds))
            << "'" << label.Label.Text << "' leaves its segment";
      }
      for (const auto& bar : drawn.Layout.StackedColumns(*chart.Model())) {
        const auto* x = drawn.Layout.Find(bar.Series->XAxis());
        const auto* y = drawn.Layout.Find(bar.Series->YAxis());
        const auto segment = platform::render::PlotLabels::BoxOf(bar, *x, *y);
        platform::render::Font smallest = renderer.Theme().TextFont;
        smallest.Size = bar.Series->MinimumLabelFontSize();
        const std::string text = platform::core::Format(bar.Series->LabelFormatString(),
                                                        {bar.Series->Items()[bar.Item].Value});
        const auto needed = renderer.Text().Measure(text, smallest);
        // A segment too small even for the smallest size owes no label. A zero share ends here,
        // since its segment has no height.
        if (needed.Width > segment.Width || needed.Height > segment.Height) continue;
        ++held;
        // The text alone would not do, as the same share recurs from column to column; the
        // segment's box tells which one the label belongs to.
        const bool kept = std::any_of(labels.begin(), labels.end(), [&](const auto& label) {
          return label.Column == segment && label.Label.Text == text;
        });
        EXPECT_TRUE(kept) << "the segment of '" << text << "' lost its label";
      }
      // Each held segment was looked up above and must have its label, so a count above held would
      // mean a label on a segment that cannot hold it.
      EXPECT_LE(labels.size(), held);
    }
  }
}

}  // namespace
}  // namespace velkaro::test
