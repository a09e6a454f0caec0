#include "platform/render/PlotImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/render/PlotLabels.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/platform/render/ReferenceCharts.h"
#include "tests/platform/render/RenderedPlot.h"

namespace platform::render {
namespace {

using testing::ColumnHas;
using testing::InkBounds;
using testing::Near;
using testing::Render;
using testing::Rendered;

const core::Color White = core::Color::FromRgb(255, 255, 255);
const core::Color Red = core::Color::FromRgb(255, 0, 0);

Point ScreenOf(const PlotLayout& layout, const plot::Axis& x, const plot::Axis& y,
               plot::DataPoint point) {
  return {layout.Find(&x)->Scale.ToScreen(point.X), layout.Find(&y)->Scale.ToScreen(point.Y)};
}

class PlotImageTest : public ::testing::Test {
 protected:
  // Named after the test and the process, so parallel runs never share it.
  std::filesystem::path folder_ =
      std::filesystem::path(::testing::TempDir()) /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
       std::to_string(getpid()));

  void SetUp() override { std::filesystem::create_directories(folder_); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
};

TEST_F(PlotImageTest, WritesAPngOfTheAskedSize) {
  testing::DualAxisChart chart;
  const std::string path = (folder_ / "chart.png").string();
  RenderPlotToPng(chart.Model, 800, 450, path);
  const ImageSurface read = ImageSurface::ReadPng(path);
  EXPECT_EQ(read.Width(), 800);
  EXPECT_EQ(read.Height(), 450);
  // The padding around everything stays background.
  for (int x = 0; x < 800; x += 7) {
    EXPECT_TRUE(Near(read.PixelAt(x, 0), White, 2));
    EXPECT_TRUE(Near(read.PixelAt(x, 449), White, 2));
  }
  EXPECT_THROW(ImageSurface::ReadPng((folder_ / "missing.png").string()), core::PlatformError);
}

TEST_F(PlotImageTest, AxesLegendAndLabelsGetTheirOwnRoomInsideTheImage) {
  testing::DualAxisChart chart;
  const Rendered rendered = Render(chart.Model, 800, 450);
  const PlotLayout& layout = rendered.Layout;
  const Rect image{0, 0, 800, 450};
  ASSERT_EQ(layout.Axes.size(), 3u);
  ASSERT_TRUE(layout.Legend.has_value());

  // The outside legend sits above the plot area, at its right.
  EXPECT_LE(layout.Legend->Bounds.Bottom(), layout.PlotArea.Top());
  EXPECT_NEAR(layout.Legend->Bounds.Right(), layout.PlotArea.Right(), 1);
  EXPECT_EQ(layout.Legend->Entries.size(), 2u);
  for (const LegendEntryLayout& entry : layout.Legend->Entries) {
    EXPECT_TRUE(layout.Legend->Bounds.Contains(entry.Label.Bounds));
    const auto ink =
        InkBounds(rendered.Image, entry.Label.Bounds, core::Color::FromRgb(240, 240, 240));
    ASSERT_TRUE(ink.has_value());
  }
  const LegendEntryLayout& first = layout.Legend->Entries[0];
  EXPECT_TRUE(Near(
      rendered.Image.PixelAt(int(first.Symbol.Center().X), int(first.Symbol.Center().Y)), Red));

  for (const AxisLayout& axis : layout.Axes) {
    ASSERT_FALSE(axis.Labels.empty());
    for (const PlacedText& label : axis.Labels) {
      SCOPED_TRACE(label.Text);
      EXPECT_TRUE(image.Contains(label.Bounds));
      if (axis.Axis->IsHorizontal()) {
        EXPECT_GE(label.Bounds.Top(), layout.PlotArea.Bottom());
      } else if (axis.Axis->Position() == plot::AxisPosition::Left) {
        EXPECT_LE(label.Bounds.Right(), layout.PlotArea.Left());
      } else {
        EXPECT_GE(label.Bounds.Left(), layout.PlotArea.Right());
      }
      const auto ink = InkBounds(rendered.Image, testing::Grow(label.Bounds, 0), White);
      ASSERT_TRUE(ink.has_value());
    }
  }
  // Date labels are turned, so their boxes are taller and narrower than the upright text.
  const AxisLayout* dates = layout.Find(chart.Dates.get());
  const Size upright = TextPainter().Measure(dates->Labels[0].Text, PlotTheme().TextFont);
  EXPECT_GT(dates->Labels[0].Bounds.Height, 2 * upright.Height);
  EXPECT_LT(dates->Labels[0].Bounds.Width, upright.Width);
  ASSERT_TRUE(dates->Title.has_value());
  EXPECT_TRUE(image.Contains(dates->Title->Bounds));
  ASSERT_TRUE(InkBounds(rendered.Image, dates->Title->Bounds, White).has_value());
}

TEST_F(PlotImageTest, LinesAreDrawnWhereTheirPointsAreWithGapsForMissingValues) {
  testing::DualAxisChart chart;
  const Rendered rendered = Render(chart.Model, 800, 450);
  const PlotLayout& layout = rendered.Layout;
  const int top = int(layout.PlotArea.Top());
  const int bottom = int(layout.PlotArea.Bottom());

  // Hour 30 is drawn in red at its place.
  const plot::DataPoint drawn = chart.First->Points()[30];
  const Point at = ScreenOf(layout, *chart.Dates, *chart.Left, drawn);
  EXPECT_TRUE(ColumnHas(rendered.Image, int(at.X), int(at.Y) - 2, int(at.Y) + 3, Red));
  // Hours 60 to 69 have no value: no red in their columns.
  const Point gap = ScreenOf(layout, *chart.Dates, *chart.Left, {chart.Start + 65 / 24.0, 0});
  EXPECT_FALSE(ColumnHas(rendered.Image, int(gap.X), top, bottom, Red));
  // Nothing of the series leaves the plot area.
  EXPECT_FALSE(ColumnHas(rendered.Image, int(layout.PlotArea.Right()) + 3, 0, 450, Red));
}

TEST_F(PlotImageTest, BandsLieUnderTheSeriesAndMarkersOverThem) {
  testing::DualAxisChart chart;
  const Rendered rendered = Render(chart.Model, 800, 450);
  const PlotLayout& layout = rendered.Layout;
  const AxisLayout* right = layout.Find(chart.Right.get());
  const double bandTop = right->Scale.ToScreen(3.5);
  const double bandBottom = right->Scale.ToScreen(2.85);
  const int middle = int((bandTop + bandBottom) / 2);
  // Unbounded in x: the band reaches both sides of the plot area.
  const core::Color band = core::Color::FromRgb(255, 228, 128);
  EXPECT_TRUE(Near(rendered.Image.PixelAt(int(layout.PlotArea.Left()) + 2, middle), band, 30));
  EXPECT_TRUE(Near(rendered.Image.PixelAt(int(layout.PlotArea.Right()) - 2, middle), band, 30));
  EXPECT_TRUE(
      Near(rendered.Image.PixelAt(int(layout.PlotArea.Left()) + 2, int(bandTop) - 3), White, 30));
  // Below the axes means below the grid too: a major date grid line crosses the band unmixed.
  const AxisLayout* dates = layout.Find(chart.Dates.get());
  const int gridX = int(std::floor(dates->Scale.ToScreen(dates->Ticks.Major.at(1))));
  EXPECT_TRUE(Near(rendered.Image.PixelAt(gridX, middle), PlotTheme().MajorGridColor, 4));

  // The marker line runs from top to bottom over everything but the texts, its text beside it
  // near the top; the band's text stands in the band's middle.
  const double x = layout.Find(chart.Dates.get())->Scale.ToScreen(chart.Marker->X());
  const core::Color marker = core::Color::FromRgb(70, 0, 255);
  for (const int y :
       {int(layout.PlotArea.Top()) + 2, int(bandBottom) - 1, int(layout.PlotArea.Bottom()) - 2}) {
    EXPECT_TRUE(Near(rendered.Image.PixelAt(int(x), y), marker)) << y;
  }
  const auto text = InkBounds(
      rendered.Image, {x - 30, layout.PlotArea.Top(), 26, layout.PlotArea.Height / 2}, White, 60);
  ASSERT_TRUE(text.has_value());
  EXPECT_GT(text->Height, 3 * text->Width);
}

// A hair-line marker lies on whole pixels, as the grid lines do, so that its colour stays its own
// wherever between two pixels its position falls.
TEST_F(PlotImageTest, AThinMarkerLineShowsItsOwnColourWhereverItFalls) {
  testing::DualAxisChart chart;
  chart.Marker->SetStrokeThickness(1);
  const core::Color marker = core::Color::FromRgb(70, 0, 255);
  for (int step = 0; step < 10; ++step) {
    chart.Marker->SetX(chart.Start + 3.5 + step / 130.0);
    const Rendered rendered = Render(chart.Model, 800, 450);
    const Rect& area = rendered.Layout.PlotArea;
    const double x = rendered.Layout.Find(chart.Dates.get())->Scale.ToScreen(chart.Marker->X());
    for (const int y : {int(area.Top()) + 2, int(area.Bottom()) - 2}) {
      EXPECT_TRUE(Near(rendered.Image.PixelAt(int(std::floor(x)), y), marker, 8))
          << "at " << x << ", " << y;
    }
  }
}

TEST_F(PlotImageTest, DottedGridLinesAreDotsOfTheirThicknessTwiceAsFarApart) {
  testing::DualAxisChart chart;
  chart.Model.Annotations().Clear();
  const Rendered rendered = Render(chart.Model, 800, 450);
  const Rect& area = rendered.Layout.PlotArea;
  const AxisLayout* dates = rendered.Layout.Find(chart.Dates.get());
  const auto& major = dates->Ticks.Major;
  const auto minor = std::find_if(
      dates->Ticks.Minor.begin(), dates->Ticks.Minor.end(),
      [&](double value) { return std::find(major.begin(), major.end(), value) == major.end(); });
  ASSERT_NE(minor, dates->Ticks.Minor.end());
  const int x = int(std::floor(dates->Scale.ToScreen(*minor)));
  // Along the empty top of the plot: every third pixel a dot, the two between untouched.
  const core::Color dot = PlotTheme().MinorGridColor;
  const int top = int(std::ceil(area.Top()));
  int dots = 0;
  for (int y = top; y < top + 30; ++y) {
    const bool isDot = Near(rendered.Image.PixelAt(x, y), dot, 4);
    const bool isBlank = Near(rendered.Image.PixelAt(x, y), White, 4);
    EXPECT_TRUE(isDot || isBlank) << y;
    if (isDot) {
      ++dots;
      EXPECT_TRUE(Near(rendered.Image.PixelAt(x, y + 1), White, 4)) << y;
    }
  }
  EXPECT_EQ(dots, 10);
}

TEST_F(PlotImageTest, StackedColumnsFillTheirShareOfTheSlotWithLabelsInside) {
  testing::StackedColumnChart chart(4);
  const Rendered rendered = Render(chart.Model, 600, 400);
  const PlotLayout& layout = rendered.Layout;
  const AxisLayout* x = layout.Find(chart.Categories.get());
  const AxisLayout* y = layout.Find(chart.Percent.get());
  const core::Color blue = core::Color::FromRgb(11, 36, 251);
  const core::Color red = core::Color::FromRgb(252, 13, 27);
  for (int category = 0; category < 4; ++category) {
    SCOPED_TRACE(category);
    const double centre = x->Scale.ToScreen(category);
    // The lowest segment (0-20) is the first series, the highest (80-100) the fifth.
    EXPECT_TRUE(Near(rendered.Image.PixelAt(int(centre) - 20, int(y->Scale.ToScreen(5))), blue));
    EXPECT_TRUE(Near(rendered.Image.PixelAt(int(centre) - 20, int(y->Scale.ToScreen(95))), red));
    // With a gap of half a column the column is two thirds of the slot.
    const double slot = x->Scale.ToScreen(category + 0.5) - x->Scale.ToScreen(category - 0.5);
    const int inside = int(centre + slot / 3 - 3);
    const int outside = int(centre + slot / 3 + 3);
    EXPECT_TRUE(Near(rendered.Image.PixelAt(inside, int(y->Scale.ToScreen(50))),
                     core::Color::FromRgb(255, 253, 56)));
    EXPECT_FALSE(Near(rendered.Image.PixelAt(outside, int(y->Scale.ToScreen(50))),
                      core::Color::FromRgb(255, 253, 56)));
    // The white value label shows in the middle of the blue segment.
    const Rect label{centre - 15, y->Scale.ToScreen(14), 30,
                     y->Scale.ToScreen(6) - y->Scale.ToScreen(14)};
    const auto ink = InkBounds(rendered.Image, label, blue, 60);
    ASSERT_TRUE(ink.has_value());
    EXPECT_NEAR(ink->Center().X, centre, 3);
  }
  // Column series show a swatch of their fill in the legend.
  ASSERT_TRUE(layout.Legend.has_value());
  const Point swatch = layout.Legend->Entries.at(0).Symbol.Center();
  EXPECT_TRUE(Near(rendered.Image.PixelAt(int(swatch.X), int(swatch.Y)), blue));
  ASSERT_EQ(x->Labels.size(), 4u);
  EXPECT_EQ(x->Labels[2].Text, "Day 3");
  EXPECT_NEAR(x->Labels[2].Placement.Anchor.X, x->Scale.ToScreen(2), 1e-9);
}

// The boxes a check of a drawn chart reads are where the renderer put the texts.
TEST_F(PlotImageTest, TheLaidOutLabelsHoldTheTextsDrawn) {
  const PlotRenderer renderer;
  testing::DualAxisChart lines;
  const Rendered marked = Render(lines.Model, 800, 450);
  const auto markers =
      PlotLabels::LineTexts(lines.Model, marked.Layout, renderer.Text(), renderer.Theme());
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].Label.Text, lines.Marker->Text());
  // The text fills its box along the line, and the box is beside the line, not on it.
  const Rect& box = markers[0].Label.Bounds;
  const auto ink = InkBounds(marked.Image, box, White, 60);
  ASSERT_TRUE(ink.has_value());
  EXPECT_GT(ink->Height, 0.8 * box.Height);
  EXPECT_GT(box.Height, 3 * box.Width);
  const double line = marked.Layout.Find(lines.Dates.get())->Scale.ToScreen(lines.Marker->X());
  EXPECT_LT(box.Right(), line - lines.Marker->StrokeThickness() / 2);

  testing::StackedColumnChart columns(3);
  const Rendered stacked = Render(columns.Model, 600, 400);
  const auto labels =
      PlotLabels::ColumnTexts(columns.Model, stacked.Layout, renderer.Text(), renderer.Theme());
  ASSERT_EQ(labels.size(), 15u);
  const AxisLayout* x = stacked.Layout.Find(columns.Categories.get());
  const core::Color blue = core::Color::FromRgb(11, 36, 251);
  for (int category = 0; category < 3; ++category) {
    SCOPED_TRACE(category);
    // The first series' labels come first, one per category.
    const PlacedText& label = labels[static_cast<std::size_t>(category)].Label;
    EXPECT_EQ(label.Text, "20%");
    EXPECT_NEAR(label.Bounds.Center().X, x->Scale.ToScreen(category), 1);
    const auto drawn = InkBounds(stacked.Image, label.Bounds, blue, 60);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_NEAR(drawn->Center().X, label.Bounds.Center().X, 2);
    EXPECT_NEAR(drawn->Center().Y, label.Bounds.Center().Y, 3);
    // Beside it, the box of its segment: the blue fill, between white gaps.
    const Rect& column = labels[static_cast<std::size_t>(category)].Column;
    const auto fill =
        InkBounds(stacked.Image, {column.X - 4, column.Bottom() - 3, column.Width + 8, 1}, White);
    ASSERT_TRUE(fill.has_value());
    EXPECT_NEAR(fill->Left(), column.Left(), 1);
    EXPECT_NEAR(fill->Right(), column.Right(), 1);
    EXPECT_NEAR(column.Top(), stacked.Layout.Find(columns.Percent.get())->Scale.ToScreen(20), 1e-9);
  }
}

// Nine columns of about 24 px at 390 px: "20%" is 27 px wide in the text font. A label that its
// column cannot hold at the smallest size is left out.
TEST_F(PlotImageTest, ColumnLabelsShrinkToTheirColumnDownToTheSeriesMinimum) {
  struct FitCase {
    const char* Name;
    int Width;
    double Minimum;
    // 0: smaller than the text font but above the minimum.
    double Size;
    std::size_t Labels;
  };
  const PlotRenderer renderer;
  const double textSize = renderer.Theme().TextFont.Size;
  const FitCase cases[] = {{"without a minimum", 390, 0, textSize, 0},
                           {"wide enough", 1000, 6, textSize, 45},
                           {"narrow", 390, 6, 0, 45},
                           {"narrower than the minimum allows", 120, 6, 6, 0}};
  const core::Color black = core::Color::FromRgb(0, 0, 0);
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    testing::StackedColumnChart chart(9);
    // Black on white, so that the text's ink shows wherever it runs.
    chart.Columns[0]->SetFillColor(White);
    chart.Columns[0]->SetTextColor(black);
    for (const auto& column : chart.Columns) column->SetMinimumLabelFontSize(c.Minimum);
    const Rendered rendered = Render(chart.Model, c.Width, 400);
    const auto labels =
        PlotLabels::ColumnTexts(chart.Model, rendered.Layout, renderer.Text(), renderer.Theme());
    ASSERT_EQ(labels.size(), c.Labels);
    for (const ColumnLabel& label : labels) {
      if (c.Size > 0) {
        EXPECT_EQ(label.Font.Size, c.Size);
        continue;
      }
      EXPECT_LT(label.Font.Size, textSize);
      EXPECT_GT(label.Font.Size, c.Minimum);
      const double inset = renderer.Theme().ColumnLabelInset;
      EXPECT_GE(label.Label.Bounds.Left(), label.Column.Left() + inset);
      EXPECT_LE(label.Label.Bounds.Right(), label.Column.Right() - inset);
    }
    if (c.Size > 0 || labels.empty()) continue;
    // Drawn in the smaller font: the ink of the first series' label in the middle column stays
    // inside its box, clear of the column's sides.
    const ColumnLabel& middle = labels[4];
    const auto ink = InkBounds(
        rendered.Image,
        {middle.Column.X, middle.Label.Bounds.Y, middle.Column.Width, middle.Label.Bounds.Height},
        White, 60);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(ink->Left(), middle.Label.Bounds.Left() - 1);
    EXPECT_LE(ink->Right(), middle.Label.Bounds.Right() + 1);
  }
}

TEST_F(PlotImageTest, AnUnboundedOverlayCoversThePlotAreaWithItsTextFromTheCentre) {
  testing::StackedColumnChart chart(0);
  auto overlay = std::make_shared<plot::RectangleAnnotation>();
  overlay->SetFill(core::Color::FromArgb(127, 0, 0, 0));
  overlay->SetText("Waiting for data");
  overlay->SetTextHorizontalAlignment(plot::HorizontalAlignment::Left);
  chart.Model.Annotations().Add(overlay);
  chart.Model.Legend().Placement = plot::LegendPlacement::Outside;
  chart.Model.Invalidate(true);

  const Rendered rendered = Render(chart.Model, 500, 300);
  const Rect& area = rendered.Layout.PlotArea;
  const core::Color grey = core::Color::FromRgb(128, 128, 128);
  for (const Point corner :
       {Point{area.Left() + 2, area.Top() + 2}, Point{area.Right() - 2, area.Bottom() - 2}}) {
    EXPECT_TRUE(Near(rendered.Image.PixelAt(int(corner.X), int(corner.Y)), grey, 20));
  }
  EXPECT_TRUE(Near(rendered.Image.PixelAt(int(area.Center().X), int(area.Top()) - 3), White, 2));
  const auto text = InkBounds(
      rendered.Image, {area.Left() + 1, area.Top() + 1, area.Width - 2, area.Height - 2}, grey, 40);
  ASSERT_TRUE(text.has_value());
  EXPECT_NEAR(text->Left(), area.Center().X, 3);
  EXPECT_LT(text->Top(), area.Center().Y);
  EXPECT_GT(text->Bottom(), area.Center().Y);
}

TEST_F(PlotImageTest, MarkersAreDrawnOnlyWithAMarkerType) {
  for (const plot::MarkerType type : {plot::MarkerType::None, plot::MarkerType::Circle,
                                      plot::MarkerType::Square, plot::MarkerType::Triangle}) {
    SCOPED_TRACE(static_cast<int>(type));
    testing::DualAxisChart chart;
    chart.Model.Annotations().Clear();
    chart.First->Points() = {{chart.Start, 30}, {chart.Start + 7, 30}};
    chart.First->SetMarkerType(type);
    chart.First->SetMarkerSize(5);
    chart.Model.Invalidate(false);
    const Rendered rendered = Render(chart.Model, 800, 450);
    const Point middle =
        ScreenOf(rendered.Layout, *chart.Dates, *chart.Left, {chart.Start + 3.5, 30});
    const Point end = ScreenOf(rendered.Layout, *chart.Dates, *chart.Left, {chart.Start + 7, 30});
    // The flat line is one stroke thick; a marker makes its end taller.
    const auto line = InkBounds(rendered.Image, {middle.X, middle.Y - 8, 1, 16}, White, 60);
    const auto atEnd = InkBounds(rendered.Image, {end.X - 2, end.Y - 8, 1, 16}, White, 60);
    ASSERT_TRUE(line.has_value());
    ASSERT_TRUE(atEnd.has_value());
    if (type == plot::MarkerType::None) {
      EXPECT_LE(atEnd->Height, line->Height + 1);
    } else {
      EXPECT_GE(atEnd->Height, line->Height + 4);
    }
  }
}

TEST_F(PlotImageTest, TinyImagesStillDraw) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{30, 12}, std::pair{12, 300}}) {
    SCOPED_TRACE(width);
    testing::DualAxisChart chart;
    const ImageSurface image = RenderPlot(chart.Model, width, height);
    EXPECT_EQ(image.Width(), width);
    EXPECT_EQ(image.Height(), height);
  }
  testing::DualAxisChart chart;
  EXPECT_THROW(RenderPlot(chart.Model, 0, 10), core::ArgumentOutOfRangeError);
}

TEST_F(PlotImageTest, ElementsOfAxesNoLongerInTheModelAreLeftOut) {
  testing::DualAxisChart chart;
  chart.Model.Axes().Remove(chart.Right);
  const Rendered rendered = Render(chart.Model, 400, 300);
  EXPECT_EQ(rendered.Layout.Axes.size(), 2u);
  EXPECT_EQ(rendered.Layout.Find(chart.Right.get()), nullptr);
  EXPECT_FALSE(ColumnHas(rendered.Image, 200, 0, 300, core::Color::FromRgb(0, 0, 255), 30));
}

}  // namespace
}  // namespace platform::render
