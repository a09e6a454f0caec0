#pragma once

#include <cairo.h>

#include <string>

#include "platform/render/ImageSurface.h"
#include "platform/render/PlotRenderer.h"
#include "platform/render/ScreenTheme.h"
#include "platform/ui/Geometry.h"

namespace platform::render {

// Draws the current application's window as it was last laid out: the main page with its
// bars, the modal pages above it, then the oldest waiting page dialog and the dialog service's
// overlay, toast and sheet. Each page, view and cell is drawn by the drawer of its kind in the
// DrawerRegistry. Colours the elements leave unset come from the native views of their
// renderers (and so from the appearance proxies), else from the theme. Main thread only.
class ScreenRenderer {
 public:
  explicit ScreenRenderer(ScreenTheme theme = {});
  ScreenRenderer(const ScreenRenderer&) = delete;
  ScreenRenderer& operator=(const ScreenRenderer&) = delete;

  const ScreenTheme& Theme() const { return theme_; }

  // A size below 1 throws ArgumentOutOfRangeError.
  ImageSurface Render(ui::Size window) const;
  // Throws PlatformError when the file cannot be written.
  void RenderToPng(ui::Size window, const std::string& path) const;
  void Draw(cairo_t* cr, ui::Size window) const;

 private:
  ScreenTheme theme_;
  PlotRenderer plot_;
};

}  // namespace platform::render
