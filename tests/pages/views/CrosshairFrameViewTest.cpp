/*
 * Checks the size and the drawing of the crosshair frame, once at the size it asks for and once
 * stretched over the page. Geometry is read from window bounds after a layout pass, and colours
 * from single pixels of a screenshot, whose sample points are derived from those same bounds. The
 * tests reach the two lines of the cross through the view's child tree, so they depend on its
 * order.
 */
#include "pages/views/CrosshairFrameView.h"

#include <gtest/gtest.h>

#include <memory>

#include "pages/views/LayoutValues.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Grid.h"
#include "tests/pages/support/PageFixture.h"
#include "tests/platform/render/PixelProbe.h"

namespace velkaro::test {
namespace {

namespace ui = platform::ui;
using platform::render::testing::Near;

class CrosshairFrameViewTest : public PageFixture {
 protected:
  // The frame stretched over the page, or at the size it asks for.
  void ShowFrame(ui::LayoutOptions options) {
    view->SetHorizontalOptions(options);
    view->SetVerticalOptions(options);
    // Only the first call puts the view on the page and shows it; later calls change the options
    // and let Settle lay out again, so one test can go through both layouts.
    if (!page->Content()) {
      page->SetContent(view);
      Show(page);
    }
    Settle();
  }
  // The centre grid has to be the view's last child, with the vertical line at index 0 and the
  // horizontal one at index 1. If the tree changes, the reference casts throw std::bad_cast
  // instead of measuring the wrong element.
  const ui::BoxView& Line(std::size_t index) const {
    const auto& centre = dynamic_cast<const ui::Grid&>(*view->Children().back());
    return dynamic_cast<const ui::BoxView&>(*centre.Children()[index]);
  }

  std::shared_ptr<CrosshairFrameView> view = std::make_shared<CrosshairFrameView>();
  std::shared_ptr<ui::ContentPage> page = std::make_shared<ui::ContentPage>();
};

TEST_F(CrosshairFrameViewTest, SizesItselfFromItsLengthsAndKeepsItsLinesOneUnitThick) {
  for (const ui::LayoutOptions options : {ui::LayoutOptions::Start(), ui::LayoutOptions::Fill()}) {
    const bool stretched = options.Alignment == ui::LayoutAlignment::Fill;
    SCOPED_TRACE(stretched ? "stretched over the page" : "at its own size");
    ShowFrame(options);
    const ui::Rect frame = ui::Harness::WindowBounds(*view);
    if (stretched) {
      EXPECT_EQ(frame.Width, Window.Width);
    } else {
      EXPECT_EQ(frame.Width, 73);
      EXPECT_EQ(frame.Height, 73);
    }
    const ui::Rect vertical = ui::Harness::WindowBounds(Line(0));
    const ui::Rect horizontal = ui::Harness::WindowBounds(Line(1));
    EXPECT_EQ(vertical.Width, 1);
    EXPECT_EQ(horizontal.Height, 1);
    // The same 33 is expected in both layouts: stretching the frame must not lengthen the cross.
    EXPECT_EQ(vertical.Height, 33) << "the lines span the centre cell";
    EXPECT_EQ(horizontal.Width, 33);
    EXPECT_NEAR(vertical.Center().X, horizontal.Center().X, 0.5) << "and cross at its centre";
    EXPECT_NEAR(vertical.Center().Y, horizontal.Center().Y, 0.5);
  }
}

TEST_F(CrosshairFrameViewTest, DrawsFourBarsAndACrossInOneColour) {
  ShowFrame(ui::LayoutOptions::Start());
  const auto image = Screenshot();
  const ui::Rect frame = ui::Harness::WindowBounds(*view);
  const ui::Rect vertical = ui::Harness::WindowBounds(Line(0));
  const ui::Rect horizontal = ui::Harness::WindowBounds(Line(1));
  const auto at = [&](double x, double y) {
    return image.PixelAt(static_cast<int>(x), static_cast<int>(y));
  };
  // Each bar is sampled 10 units in from the frame's edge, halfway along its side.
  const double inset = 8 + 2;  // the margin, then into the bar
  const ui::Point centre = frame.Center();
  for (const auto& [x, y] : {std::pair{centre.X, frame.Y + inset},
                             {centre.X, frame.Bottom() - inset},
                             {frame.X + inset, centre.Y},
                             {frame.Right() - inset, centre.Y},
                             {vertical.X, vertical.Y + 2},
                             {horizontal.X + 2, horizontal.Y}}) {
    EXPECT_TRUE(Near(at(x, y), LayoutValues::CrosshairInk)) << x << ", " << y;
  }
  // The line is 1 wide, so 2 units to the left and 2 to the right of its left edge are both
  // outside it. Sampling 2 below its top stays clear of the horizontal line.
  EXPECT_TRUE(Near(at(vertical.X - 2, vertical.Y + 2), WindowBackground)) << "one unit thick";
  EXPECT_TRUE(Near(at(vertical.X + 2, vertical.Y + 2), WindowBackground));
  EXPECT_TRUE(Near(at(frame.X + 2, frame.Y + 2), WindowBackground)) << "the margin stays empty";
}

}  // namespace
}  // namespace velkaro::test
