/*
 * Renders a plot model into a new image that the plot fills from edge to edge, with a given
 * renderer or a default one, and can write the result to a PNG file.
 */
#include "platform/render/PlotImage.h"

#include <memory>

namespace platform::render {

ImageSurface RenderPlot(const plot::PlotModel& model, int width, int height,
                        const PlotRenderer& renderer) {
  ImageSurface image(width, height);
  // The smart pointer destroys the context even when Render throws. A width or height below 1 has
  // already thrown on the line above.
  const std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(image.Native()));
  renderer.Render(model, cr.get(),
                  {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)});
  return image;
}

ImageSurface RenderPlot(const plot::PlotModel& model, int width, int height) {
  const PlotRenderer renderer;
  return RenderPlot(model, width, height, renderer);
}

void RenderPlotToPng(const plot::PlotModel& model, int width, int height, const std::string& path) {
  RenderPlot(model, width, height).WriteToPng(path);
}

}  // namespace platform::render
