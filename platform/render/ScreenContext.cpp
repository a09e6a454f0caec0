/*
 * Draws pages, views and cells by looking up the drawer registered for each element and calling it
 * with this context, through which the drawer can draw children in turn. Pages and views without a
 * drawer fall back to their background colour.
 */
#include "platform/render/ScreenContext.h"

#include <algorithm>
#include <optional>

#include "platform/render/DrawerRegistry.h"
#include "platform/render/Painting.h"
#include "platform/ui/Cell.h"
#include "platform/ui/Page.h"
#include "platform/ui/RendererRegistry.h"
#include "platform/ui/View.h"

namespace platform::render {

ScreenContext::ScreenContext(cairo_t* cr, const ScreenTheme& theme, const PlotRenderer& plot)
    : cr_(cr), theme_(theme), plot_(plot) {}

bool ScreenContext::DrawElement(ui::Element& element, ui::Rect bounds) const {
  const DrawerRegistry::Drawer* drawer = DrawerRegistry::Instance().DrawerFor(element);
  if (drawer == nullptr) return false;
  (*drawer)(*this, element, bounds);
  return true;
}

void ScreenContext::DrawPage(ui::Page& page, ui::Point origin) const {
  if (!page.IsVisible() || page.Width() < 0) return;
  const ui::Rect bounds = Offset(page.Bounds(), origin);
  if (!DrawElement(page, bounds)) FillBackground(page, bounds);
}

void ScreenContext::DrawView(ui::View& view, ui::Point origin) const {
  if (!view.IsVisible() || view.Width() < 0) return;
  const ui::Rect bounds = Offset(view.Bounds(), origin);
  const bool translucent = view.Opacity() < 1.0;
  // A translucent view is drawn whole into a group and then blended once, so overlapping parts
  // inside it don't show through one another.
  if (translucent) cairo_push_group(cr_);
  cairo_save(cr_);
  if (!DrawElement(view, bounds)) FillBackground(view, bounds);
  // Undoes state changes made by the drawer. It must precede the pop, since saves and groups have
  // to nest.
  cairo_restore(cr_);
  if (translucent) {
    cairo_pop_group_to_source(cr_);
    // Opacity below zero is treated as fully transparent.
    cairo_paint_with_alpha(cr_, std::clamp(view.Opacity(), 0.0, 1.0));
  }
}

void ScreenContext::DrawCell(ui::Cell& cell, ui::Rect row) const { DrawElement(cell, row); }

void ScreenContext::FillBackground(const ui::VisualElement& element, ui::Rect bounds) const {
  Fill(cr_, bounds, element.BackgroundColor());
}

core::Color ScreenContext::NativeColor(ui::VisualElement& element, const std::string& property,
                                       core::Color fallback) const {
  const std::optional<core::Color> color =
      ui::RendererRegistry::RendererFor(element).View().GetColor(property);
  return color ? *color : fallback;
}

}  // namespace platform::render
