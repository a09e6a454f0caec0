/*
 * Runs the main loop for the chart tests and draws plot models with Cairo onto an image that is
 * also saved as a PNG.
 */
#include "tests/charts/ChartTest.h"

#include <cairo.h>

#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/render/PlotRenderer.h"

namespace velkaro::test {

// A fixture that overrides this must still call it, or its posted work runs in the next test.
void ChartTest::TearDown() { RunPosted(); }

std::size_t ChartTest::RunPosted() { return platform::async::MainLoop::Instance().RunUntilIdle(); }

RenderedChart ChartTest::Render(const platform::plot::PlotModel& model, const std::string& name,
                                int width, int height) const {
  // Posted redraws run first, so the drawing starts from a model with no update pending.
  RunPosted();
  platform::render::ImageSurface image(width, height);
  cairo_t* cr = cairo_create(image.Native());
  const platform::render::PlotRenderer renderer;
  platform::render::PlotLayout layout =
      renderer.Render(model, cr, {0, 0, double(width), double(height)});
  cairo_destroy(cr);
  image.WriteToPng(folder_.File(name + ".png"));
  return {std::move(image), std::move(layout)};
}

}  // namespace velkaro::test
