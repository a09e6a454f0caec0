#pragma once

#include <cairo.h>

#include <utility>

#include "platform/plot/PlotModel.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/PlotLayout.h"
#include "platform/render/PlotRenderer.h"

namespace platform::render::testing {

// A plot drawn onto an image of its own, with the layout the drawing used.
struct Rendered {
  ImageSurface Image;
  PlotLayout Layout;
};

inline Rendered Render(const plot::PlotModel& model, int width, int height) {
  ImageSurface image(width, height);
  cairo_t* cr = cairo_create(image.Native());
  const PlotRenderer renderer;
  PlotLayout layout = renderer.Render(model, cr, {0, 0, double(width), double(height)});
  cairo_destroy(cr);
  return {std::move(image), std::move(layout)};
}

}  // namespace platform::render::testing
