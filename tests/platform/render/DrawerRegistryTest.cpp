/*
 * Checks which drawer the registry picks for a view's type by rendering whole pages and reading
 * the pixels back. The tests register drawers on one shared registry, put a view on a page, lay
 * out the window at 200 by 200 and render it. The colours in the image then tell which drawer ran,
 * and a view's window bounds are asked for only after a render, once layout has placed it. Since
 * the registry outlives a single test, the fixture resets it after each one.
 */
#include "platform/render/DrawerRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/BoxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentPage.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Harness.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackLayout.h"
#include "tests/platform/render/PixelProbe.h"

namespace platform::render {
namespace {

using testing::InkBounds;
using testing::kRed;
using testing::kWhite;
using testing::Near;

const core::Color kBlue = core::Color::FromRgb(0, 0, 200);
const core::Color kGreen = core::Color::FromRgb(0, 160, 0);

// A control of the app's own that the platform knows nothing of.
class KeypadKey : public ui::View {
 public:
  core::Color Face = kGreen;
};

// A kind of the app's that adds nothing to the platform kind it derives from.
class Caption : public ui::Label {};
class Card : public ui::Frame {};
class AppButton : public ui::Button {};

// The key's background, then its face inset by 5.
void DrawKey(const ScreenContext& screen, KeypadKey& key, ui::Rect bounds) {
  // The background goes first because the face is filled on top of it. In the other order the
  // background would cover the face.
  screen.FillBackground(key, bounds);
  Fill(screen.Cairo(), Inset(bounds, 5, 5), key.Face);
}

// The position is cut down to a whole pixel: a box of 80 by 50 at the origin is read at (40, 25).
core::Color CentreOf(const ImageSurface& image, const ui::Rect& r) {
  return image.PixelAt(static_cast<int>(r.X + r.Width / 2), static_cast<int>(r.Y + r.Height / 2));
}

// Compares exactly, without a tolerance, so it only suits images from the same renderer. The sizes
// are compared first, so that the loops read both images at the same positions.
bool SamePixels(const ImageSurface& a, const ImageSurface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) return false;
    }
  }
  return true;
}

class DrawerRegistryTest : public ::testing::Test {
 protected:
  // Without this, a drawer registered by one test would still be used by the next one in the same
  // process.
  void TearDown() override { registry.Reset(); }

  // The view alone on a page, at the top left, with the size asked.
  ImageSurface RenderAlone(std::shared_ptr<ui::View> view, double width = 80, double height = 50) {
    view->SetWidthRequest(width);
    view->SetHeightRequest(height);
    // Start on both axes pins the view to the corner at its requested size. Tests rely on this
    // when they read the fixed box {0, 0, 80, 50} instead of asking for the bounds.
    view->SetHorizontalOptions(ui::LayoutOptions::Start());
    view->SetVerticalOptions(ui::LayoutOptions::Start());
    return RenderPage(std::move(view));
  }
  // Sets a new page as the main page on each call, so one test can render several views in turn.
  // Layout and pending work must finish before the render, which draws the views where they were
  // placed.
  ImageSurface RenderPage(std::shared_ptr<ui::View> content) {
    auto page = std::make_shared<ui::ContentPage>();
    page->SetContent(std::move(content));
    application.SetMainPage(page);
    harness.LayOut(200, 200);
    harness.RunUntilIdle();
    return renderer.Render(harness.WindowSize());
  }

  // A reference to the single shared instance, so what a test registers here is what the renderer
  // finds.
  DrawerRegistry& registry = DrawerRegistry::Instance();
  ui::Application application;
  ui::Harness harness;
  ScreenRenderer renderer;
};

TEST_F(DrawerRegistryTest, DrawsAnAppControlByTheDrawerTheAppRegistered) {
  registry.Register<KeypadKey>(DrawKey);
  // The key sits in the platform's own containers, which draw their children through the
  // registry.
  auto key = std::make_shared<KeypadKey>();
  key->SetBackgroundColor(kBlue);
  key->SetWidthRequest(60);
  key->SetHeightRequest(40);
  key->SetHorizontalOptions(ui::LayoutOptions::Start());
  auto stack = std::make_shared<ui::StackLayout>();
  stack->Add(key);
  auto frame = std::make_shared<ui::Frame>();
  frame->SetContent(stack);
  const ImageSurface image = RenderPage(frame);

  const ui::Rect bounds = ui::Harness::WindowBounds(*key);
  // Two pixels in from the corner lies within the margin of 5 that the face leaves free, so the
  // background must show here.
  EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(bounds.X + 2), static_cast<int>(bounds.Y + 2)),
                   kBlue, 2));
  EXPECT_TRUE(Near(CentreOf(image, bounds), kGreen, 2));
  // Taking blue as the background makes the face the only ink inside the key. For a key of 60 by
  // 40 it is 50 by 30.
  const auto face = InkBounds(image, bounds, kBlue);
  ASSERT_TRUE(face);
  // The two checks allow one pixel of slack outwards and inwards, for edges that fall between
  // pixels.
  EXPECT_TRUE(testing::Grow(Inset(bounds, 5, 5), 1).Contains(*face));
  EXPECT_TRUE(face->Contains(testing::Grow(Inset(bounds, 5, 5), -1)));
}

TEST_F(DrawerRegistryTest, AKindWithoutADrawerIsDrawnAsItsNearestRegisteredBase) {
  // Unknown to the registry: its background alone.
  auto key = std::make_shared<KeypadKey>();
  key->SetBackgroundColor(kBlue);
  const ImageSurface plain = RenderAlone(key);
  const ui::Rect bounds = ui::Harness::WindowBounds(*key);
  // No ink against blue means that no face was drawn. The outermost pixels are left out, as they
  // may blend with the page.
  EXPECT_EQ(InkBounds(plain, testing::Grow(bounds, -1), kBlue, 2), std::nullopt);
  EXPECT_TRUE(Near(CentreOf(plain, bounds), kBlue, 2));
  // The key is 80 wide, so the window from x = 100 on must stay white.
  EXPECT_EQ(InkBounds(plain, ui::Rect{100, 0, 100, 200}, kWhite, 2), std::nullopt);

  // A kind derived from a platform kind is drawn as that kind.
  const auto withText = [](std::shared_ptr<ui::Label> label) {
    label->SetText("Reading");
    label->SetTextColor(kRed);
    return label;
  };
  const ImageSurface label = RenderAlone(withText(std::make_shared<ui::Label>()));
  const ImageSurface caption = RenderAlone(withText(std::make_shared<Caption>()));
  // Guards the comparison below: two blank images would also be equal.
  EXPECT_TRUE(InkBounds(label, ui::Rect{0, 0, 80, 50}, kWhite));
  EXPECT_TRUE(SamePixels(label, caption));
}

TEST_F(DrawerRegistryTest, AnAppDrawerCanDrawAsThePlatformDoesAndAddToIt) {
  // Fetched before the app's drawer is registered and kept by value, so the lambda below can hold
  // its own copy.
  const DrawerRegistry::Drawer platform = registry.RegisteredFor<ui::Button>();
  ASSERT_TRUE(platform);
  registry.Register<AppButton>(
      [platform](const ScreenContext& screen, AppButton& button, ui::Rect bounds) {
        // The platform's drawing comes first, so that the border lies on top of it.
        platform(screen, button, bounds);
        cairo_t* cr = screen.Cairo();
        // A stroke is centred on its path, so a width of 2 on a path inset by 1 covers the outer
        // two pixels and stays inside the bounds.
        RoundedRect(cr, Inset(bounds, 1, 1), 0);
        SetColor(cr, kRed);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      });
  auto button = std::make_shared<AppButton>();
  button->SetText("Go");
  const ImageSurface image = RenderAlone(button);
  const ui::Rect bounds = ui::Harness::WindowBounds(*button);

  EXPECT_TRUE(Near(image.PixelAt(static_cast<int>(bounds.X + 1), static_cast<int>(bounds.Y + 20)),
                   kRed, 2));
  // Shrinking the box by 4 keeps the added border out of the search.
  const auto text = InkBounds(image, testing::Grow(bounds, -4), kWhite);
  ASSERT_TRUE(text);
  EXPECT_NEAR(text->Center().X, bounds.Center().X, 3) << "the platform's centred text";
}

TEST_F(DrawerRegistryTest, AReplacedDrawerKeepsItsPlaceAndResetRestoresThePlatforms) {
  // Makes a fresh box for each render, so the images differ only by the drawer in use.
  const auto box = [] {
    auto view = std::make_shared<ui::BoxView>();
    view->SetColor(kRed);
    return view;
  };
  // Rendered before anything is replaced, as the reference for the comparison after the reset.
  const ImageSurface platformBox = RenderAlone(box());
  registry.Register<ui::BoxView>([](const ScreenContext& screen, ui::BoxView&, ui::Rect bounds) {
    Fill(screen.Cairo(), bounds, kGreen);
  });
  EXPECT_TRUE(Near(CentreOf(RenderAlone(box()), ui::Rect{0, 0, 80, 50}), kGreen, 2));

  // The content view's drawer is a base of the frame's: replacing it must not make it the
  // nearest base of a kind derived from the frame.
  registry.Register<ui::ContentView>([](const ScreenContext& screen, ui::ContentView&,
                                        ui::Rect bounds) { Fill(screen.Cairo(), bounds, kBlue); });
  auto card = std::make_shared<Card>();
  card->SetBorderColor(kRed);
  const ImageSurface framed = RenderAlone(card);
  // Blue here would mean that the content view's new drawer was chosen for the card.
  EXPECT_TRUE(Near(CentreOf(framed, ui::Rect{0, 0, 80, 50}), kWhite, 2));
  // The white centre alone would also fit a card that was not drawn at all, so some ink must be
  // found too.
  EXPECT_TRUE(InkBounds(framed, ui::Rect{0, 0, 80, 50}, kWhite));

  registry.Reset();
  EXPECT_TRUE(SamePixels(RenderAlone(box()), platformBox));
}

}  // namespace
}  // namespace platform::render
