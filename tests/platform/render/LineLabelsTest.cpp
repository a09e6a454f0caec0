#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/plot/LineAnnotation.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/PlotModel.h"
#include "platform/plot/RectangleAnnotation.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/PlotLabels.h"
#include "platform/render/PlotLayout.h"
#include "platform/render/PlotRenderer.h"
#include "tests/platform/render/PixelProbe.h"
#include "tests/platform/render/RenderedPlot.h"

namespace platform::render {
namespace {

using testing::InkBounds;
using testing::kWhite;
using testing::Near;
using testing::Render;
using testing::Rendered;

const core::Color kBrown = core::Color::FromRgb(150, 80, 40);

// A bare plot of 0 to 10 on both axes, on white, with vertical lines marked as dated events
// are: the text turned to read down from the top.
struct MarkedPlot {
  plot::PlotModel Model;
  std::shared_ptr<plot::LinearAxis> X = std::make_shared<plot::LinearAxis>();
  std::shared_ptr<plot::LinearAxis> Y = std::make_shared<plot::LinearAxis>();

  MarkedPlot() {
    X->SetPosition(plot::AxisPosition::Bottom);
    for (const auto& axis : {X, Y}) {
      axis->SetMinimum(0);
      axis->SetMaximum(10);
      Model.Axes().Add(axis);
    }
  }

  std::shared_ptr<plot::LineAnnotation> Mark(double x, std::string text) {
    auto line = std::make_shared<plot::LineAnnotation>();
    line->SetX(x);
    line->SetText(std::move(text));
    line->SetTextRotation(180);
    line->SetColor(kBrown);
    Model.Annotations().Add(line);
    Model.Invalidate(true);
    return line;
  }
};

// The axis value drawn at that screen position.
double ValueAt(const AxisLayout& axis, double screen) {
  const double start = axis.Scale.ToScreen(axis.Scale.Minimum());
  const double end = axis.Scale.ToScreen(axis.Scale.Maximum());
  return axis.Scale.Minimum() +
         (screen - start) / (end - start) * (axis.Scale.Maximum() - axis.Scale.Minimum());
}

// The texts of the walk's turned trend chart, 167 to 297 px long at the text size.
const std::string kAcknowledged = "11.12.2026 13:51: Acknowledged - Reported (0)";
const std::string kFeeding = "01.12.2026 11:09: Feeding";

struct LineFitCase {
  const char* Name;
  int Width;
  int Height;
  double X;
  std::string Text;
  bool Wrapped;
  bool Smaller;
  // On the right of the line rather than its left.
  bool Right;
};

// Wherever the line stands in the plot, its text is laid out whole and inside the plot: on one
// line where the plot is tall enough, else wrapped at its spaces, smaller only for a word that
// no line holds; on the line's other side where its left lacks the room. The text drawn fills
// the box laid out.
TEST(LineLabelsTest, TextsStayWholeInsideThePlot) {
  const std::string word = "Acknowledged-Reported-Fed";
  const LineFitCase cases[] = {
      {"upright", 390, 600, 5, kAcknowledged, false, false, false},
      {"turned", 844, 200, 5, kAcknowledged, true, false, false},
      {"turned, short", 844, 200, 5, kFeeding, true, false, false},
      {"by the left edge", 844, 600, 0.05, kFeeding, false, false, true},
      {"the left too narrow for the text size", 844, 600, 0.18, kFeeding, false, false, true},
      {"turned, by the left edge", 844, 200, 0.05, kAcknowledged, true, false, true},
      {"a word longer than the plot", 844, 200, 5, word, false, true, false}};
  const PlotRenderer renderer;
  const double textSize = renderer.Theme().TextFont.Size;
  constexpr double minimum = 9;
  for (const LineFitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MarkedPlot plot;
    plot.Mark(c.X, c.Text)->SetMinimumTextFontSize(minimum);
    const Rendered drawn = Render(plot.Model, c.Width, c.Height);
    const auto labels =
        PlotLabels::LineTexts(plot.Model, drawn.Layout, renderer.Text(), renderer.Theme());
    ASSERT_EQ(labels.size(), 1u);
    const LineLabel& label = labels[0];
    std::string whole = label.Label.Text;
    std::replace(whole.begin(), whole.end(), '\n', ' ');
    EXPECT_EQ(whole, c.Text);
    EXPECT_EQ(label.Label.Text.find('\n') != std::string::npos, c.Wrapped) << label.Label.Text;
    if (c.Smaller) {
      EXPECT_LT(label.Font.Size, textSize);
      EXPECT_GE(label.Font.Size, minimum);
    } else {
      EXPECT_EQ(label.Font.Size, textSize);
    }
    const Rect& box = label.Label.Bounds;
    const Rect& area = drawn.Layout.PlotArea;
    EXPECT_TRUE(testing::Grow(area, 0.5).Contains(box))
        << "box " << box.X << "," << box.Y << " " << box.Width << "x" << box.Height
        << " in a plot of " << area.Width << "x" << area.Height;
    const double line = drawn.Layout.Find(plot.X.get())->Scale.ToScreen(c.X);
    EXPECT_EQ(box.Left() > line, c.Right);
    EXPECT_EQ(box.Right() < line, !c.Right);
    // Drawn as laid out: the ink fills the box, lines side by side, and ends where the box
    // does along the line.
    const auto ink =
        InkBounds(drawn.Image, {box.X - 1, box.Y - 6, box.Width + 2, box.Height + 12}, kWhite, 60);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GT(ink->Height, 0.8 * box.Height);
    EXPECT_GT(ink->Width, box.Width - 8);
    EXPECT_TRUE(testing::Grow(box, 1).Contains(*ink));
  }
}

// A line outside the plot is cut away with its text.
TEST(LineLabelsTest, ALinePastThePlotsEdgeHasNoText) {
  const PlotRenderer renderer;
  MarkedPlot plot;
  plot.Mark(10.1, kFeeding);
  plot.Mark(-0.1, kFeeding);
  const Rendered drawn = Render(plot.Model, 844, 600);
  EXPECT_TRUE(
      PlotLabels::LineTexts(plot.Model, drawn.Layout, renderer.Text(), renderer.Theme()).empty());
}

// The box of the text of the plot's first annotation, a line's or a rectangle's.
Rect FirstTextBox(const MarkedPlot& plot, const PlotLayout& layout, const PlotRenderer& renderer) {
  const auto* band =
      dynamic_cast<const plot::RectangleAnnotation*>(plot.Model.Annotations()[0].get());
  if (!band) {
    return PlotLabels::LineTexts(plot.Model, layout, renderer.Text(), renderer.Theme())
        .at(0)
        .Label.Bounds;
  }
  const auto label =
      PlotLabels::OfRectangle(*band, layout, *layout.Find(plot.X.get()), *layout.Find(plot.Y.get()),
                              renderer.Text(), renderer.Theme());
  return label.value().Bounds;
}

struct CrossedCase {
  const char* Name;
  std::function<void(MarkedPlot&)> Annotate;
};

// An annotation's text crossed by a 4 px black series and by a later line reads as it does on
// its own: wherever its glyphs leave ink alone, they leave the same ink over the lines.
TEST(LineLabelsTest, TextsStayLegibleWhereLinesCrossThem) {
  const CrossedCase cases[] = {
      {"a marker's text", [](MarkedPlot& plot) { plot.Mark(5, kFeeding); }},
      {"a band's text below the series", [](MarkedPlot& plot) {
         auto band = std::make_shared<plot::RectangleAnnotation>();
         band->SetMinimumY(4);
         band->SetMaximumY(6);
         band->SetText("Upper band");
         band->SetLayer(plot::AnnotationLayer::BelowAxes);
         plot.Model.Annotations().Add(band);
         plot.Model.Invalidate(true);
       }}};
  const PlotRenderer renderer;
  const core::Color black = core::Color::FromRgb(0, 0, 0);
  for (const CrossedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MarkedPlot alone;
    c.Annotate(alone);
    const Rendered reference = Render(alone.Model, 390, 600);
    const Rect box = FirstTextBox(alone, reference.Layout, renderer);
    const AxisLayout& x = *reference.Layout.Find(alone.X.get());
    const AxisLayout& y = *reference.Layout.Find(alone.Y.get());

    MarkedPlot crossed;
    c.Annotate(crossed);
    auto series = std::make_shared<plot::LineSeries>();
    series->SetColor(black);
    series->SetStrokeThickness(4);
    const double row = ValueAt(y, box.Center().Y);
    series->Points() = {{0, row}, {10, row}};
    crossed.Model.Series().Add(series);
    // On a pixel's centre, so that the line is one pixel of black.
    const double column = std::floor(box.Center().X) + 0.5;
    crossed.Mark(ValueAt(x, column), "")->SetColor(black);
    const Rendered over = Render(crossed.Model, 390, 600);
    ASSERT_EQ(over.Layout.PlotArea, reference.Layout.PlotArea);
    // Both cross the text and show beyond it.
    EXPECT_TRUE(Near(over.Image.PixelAt(int(box.Left()) - 20, int(box.Center().Y)), black));
    EXPECT_TRUE(
        Near(over.Image.PixelAt(int(column), int(over.Layout.PlotArea.Bottom()) - 5), black));

    // The glyphs' ink and the pixels next to it, which keep it apart from what it crosses.
    const auto nearInk = [&](int px, int py) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (!Near(reference.Image.PixelAt(px + dx, py + dy), kWhite, 60)) return true;
        }
      }
      return false;
    };
    int glyphs = 0;
    int changed = 0;
    for (int py = int(box.Top()); py < int(box.Bottom()); ++py) {
      for (int px = int(box.Left()); px < int(box.Right()); ++px) {
        if (!nearInk(px, py)) continue;
        ++glyphs;
        if (!Near(over.Image.PixelAt(px, py), reference.Image.PixelAt(px, py), 40)) ++changed;
      }
    }
    EXPECT_GT(glyphs, 500);
    EXPECT_EQ(changed, 0) << "of " << glyphs << " pixels at the glyphs";
  }
}

}  // namespace
}  // namespace platform::render
