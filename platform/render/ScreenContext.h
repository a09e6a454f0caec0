#pragma once

#include <cairo.h>

#include <string>

#include "platform/core/Color.h"
#include "platform/render/PlotRenderer.h"
#include "platform/render/ScreenTheme.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {
class Cell;
class Element;
class Page;
class View;
class VisualElement;
}  // namespace platform::ui

namespace platform::render {

// One drawing of the window as drawers see it: the Cairo context, the theme, the plot renderer,
// and the way back into the screen for an element's children, each drawn by the drawer of its
// kind. Main thread only.
class ScreenContext {
 public:
  ScreenContext(cairo_t* cr, const ScreenTheme& theme, const PlotRenderer& plot);

  cairo_t* Cairo() const { return cr_; }
  const ScreenTheme& Theme() const { return theme_; }
  const PlotRenderer& Plot() const { return plot_; }

  // A page or view at its bounds offset by the origin of its parent in the window. Hidden
  // elements and those not laid out are skipped, a view below full opacity is blended in, and
  // an element whose kind has no drawer shows its background colour alone.
  void DrawPage(ui::Page& page, ui::Point origin) const;
  void DrawView(ui::View& view, ui::Point origin) const;
  // A row of a list or table at its bounds in the window; a cell without a drawer shows nothing.
  void DrawCell(ui::Cell& cell, ui::Rect row) const;

  // The element's background colour over its bounds: what most drawers draw first.
  void FillBackground(const ui::VisualElement& element, ui::Rect bounds) const;
  // A colour of the element's native view (so of the appearance proxies), or the fallback.
  core::Color NativeColor(ui::VisualElement& element, const std::string& property,
                          core::Color fallback) const;

 private:
  // Through the element's drawer; false when its kind has none.
  bool DrawElement(ui::Element& element, ui::Rect bounds) const;

  cairo_t* cr_;
  const ScreenTheme& theme_;
  const PlotRenderer& plot_;
};

}  // namespace platform::render
