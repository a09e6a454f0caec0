/*
 * Paints a container's own surface and then hands what it holds to ScreenContext::DrawView,
 * together with the top left corner of the container's bounds. That call carries the drawing down
 * the view tree, so these functions deal with one level at a time. They are reached through the
 * drawer registry, where the order of registration matters for derived views.
 */
#include "platform/render/ContainerDrawers.h"

#include "platform/render/DrawerRegistry.h"
#include "platform/render/Painting.h"
#include "platform/render/ScreenContext.h"
#include "platform/ui/ContentView.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/ScrollView.h"

namespace platform::render {
namespace {

void DrawContent(const ScreenContext& screen, ui::ContentView& view, ui::Rect bounds) {
  if (view.Content()) screen.DrawView(*view.Content(), TopLeft(bounds));
}

void DrawContentView(const ScreenContext& screen, ui::ContentView& view, ui::Rect bounds) {
  screen.FillBackground(view, bounds);
  DrawContent(screen, view, bounds);
}

// A frame draws its own background: rounded, with its shadow and border.
void DrawFrame(const ScreenContext& screen, ui::Frame& frame, ui::Rect bounds) {
  cairo_t* cr = screen.Cairo();
  const ScreenTheme& theme = screen.Theme();
  // A negative radius counts as unset and becomes 5; zero keeps square corners.
  const double radius = frame.CornerRadius() >= 0 ? frame.CornerRadius() : 5.0;
  if (frame.HasShadow()) {
    // Painted before the frame, one unit right and two down, so the frame then covers all but the
    // offset edge.
    Fill(cr, ui::Rect{bounds.X + 1, bounds.Y + 2, bounds.Width, bounds.Height}, theme.Shadow,
         radius);
  }
  Fill(cr, bounds, Or(frame.BackgroundColor(), theme.WindowBackground), radius);
  if (!frame.BorderColor().IsDefault()) {
    // The half-unit inset keeps the one-unit stroke inside the bounds.
    RoundedRect(cr, Inset(bounds, 0.5, 0.5), radius);
    cairo_set_line_width(cr, 1);
    SetColor(cr, frame.BorderColor());
    cairo_stroke(cr);
  }
  DrawContent(screen, frame, bounds);
}

// The content is clipped to the rounded bounds.
void DrawRoundedCornerView(const ScreenContext& screen, ui::RoundedCornerView& view,
                           ui::Rect bounds) {
  // The renderer's layer holds the radius once the renderer has taken it.
  const double layer = ui::RendererRegistry::RendererFor(view).View().CornerRadius();
  // A layer radius of zero or less falls back to the view's own value.
  const double radius = layer > 0 ? layer : view.CornerRadius();
  RoundedRect(screen.Cairo(), bounds, radius);
  // The clip is set before the background is painted, so the background gets the rounded corners
  // too.
  cairo_clip(screen.Cairo());
  screen.FillBackground(view, bounds);
  DrawContent(screen, view, bounds);
}

void DrawScrollView(const ScreenContext& screen, ui::ScrollView& scroll, ui::Rect bounds) {
  screen.FillBackground(scroll, bounds);
  // Content larger than the scroll view is cut off at its bounds.
  cairo_rectangle(screen.Cairo(), bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(screen.Cairo());
  if (scroll.Content()) screen.DrawView(*scroll.Content(), TopLeft(bounds));
}

void DrawLayout(const ScreenContext& screen, ui::Layout& layout, ui::Rect bounds) {
  screen.FillBackground(layout, bounds);
  // Later children are painted over earlier ones where they overlap.
  for (const auto& child : layout.Children()) screen.DrawView(*child, TopLeft(bounds));
}

}  // namespace

// ContentView goes in before Frame and RoundedCornerView, which derive from it. The registry's
// fallback search runs from the last entry backwards, so a subclass of Frame finds DrawFrame
// before the plainer content drawer.
void RegisterContainerDrawers(DrawerRegistry& registry) {
  registry.Register<ui::ContentView>(DrawContentView);
  registry.Register<ui::Frame>(DrawFrame);
  registry.Register<ui::RoundedCornerView>(DrawRoundedCornerView);
  registry.Register<ui::ScrollView>(DrawScrollView);
  registry.Register<ui::Layout>(DrawLayout);
}

}  // namespace platform::render
