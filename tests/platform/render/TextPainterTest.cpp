/*
 * Measures text, draws it on a cairo image and compares the pixels it leaves with the box computed
 * beforehand. The size from Measure goes into BoundsOf together with the same placement that Draw
 * gets, so a disagreement between measuring, placing and drawing shows up as ink outside the box.
 * Sizes are mostly compared with each other, which keeps the checks independent of the exact font.
 */
#include "platform/render/TextPainter.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/render/PixelProbe.h"

namespace platform::render {
namespace {

using testing::kWhite;
const core::Color Black = core::Color::FromRgb(0, 0, 0);

TEST(TextPainterTest, MeasuredSizeFollowsLengthLinesAndFontSize) {
  TextPainter text;
  const Font font;
  const Size one = text.Measure("Level", font);
  EXPECT_GT(one.Width, 0);
  EXPECT_GT(one.Height, 0);
  EXPECT_GT(text.Measure("Level trend", font).Width, one.Width);
  EXPECT_NEAR(text.Measure("Level\nLevel", font).Height, 2 * one.Height, 2);
  EXPECT_EQ(text.Measure("", font).Width, 0);
  // Text with no width still takes up height.
  EXPECT_GT(text.Measure("", font).Height, 0);
  Font large = font;
  large.Size = 24;
  EXPECT_GT(text.Measure("Level", large).Height, 1.5 * one.Height);
}

TEST(TextPainterTest, DrawnTextStaysInsideItsBoundsAtAnyAngle) {
  TextPainter text;
  const Font font;
  const Size size = text.Measure("2024-03-04 12:00 event", font);
  const TextPlacement placements[] = {
      {{100, 100}, AlignX::Left, AlignY::Top, 0.0},
      {{100, 100}, AlignX::Right, AlignY::Top, -30.0},
      {{100, 100}, AlignX::Center, AlignY::Middle, 90.0},
      {{100, 100}, AlignX::Left, AlignY::Bottom, 180.0},
  };
  for (const TextPlacement& placement : placements) {
    SCOPED_TRACE(placement.Angle);
    ImageSurface image(200, 200);
    cairo_t* cr = cairo_create(image.Native());
    // Ink is looked for against kWhite, so the whole image is painted white before the text goes
    // on.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    text.Draw(cr, "2024-03-04 12:00 event", font, Black, placement);
    cairo_destroy(cr);

    const Rect bounds = TextPainter::BoundsOf(size, placement);
    const auto ink = testing::InkBounds(image, {0, 0, 200, 200}, kWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_TRUE(testing::Grow(bounds, 1.5).Contains(*ink));
    // The text fills most of its box along its length.
    EXPECT_GT(ink->Width * ink->Height, 0.4 * bounds.Width * bounds.Height);
  }
}

TEST(TextPainterTest, RotatedBoundsOfAQuarterTurnSwapTheSides) {
  // Turning the 40 by 10 box about its top left corner maps (x, y) to (-y, x), so it then spans
  // -10 to 0 across and 0 to 40 down.
  const Rect bounds = TextPainter::BoundsOf({40, 10}, {{0, 0}, AlignX::Left, AlignY::Top, 90.0});
  EXPECT_NEAR(bounds.Width, 10, 1e-9);
  EXPECT_NEAR(bounds.Height, 40, 1e-9);
  EXPECT_NEAR(bounds.Left(), -10, 1e-9);
  EXPECT_NEAR(bounds.Top(), 0, 1e-9);
}

}  // namespace
}  // namespace platform::render
