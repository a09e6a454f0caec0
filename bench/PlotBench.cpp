/*
 * Times the repaint of a line chart alone: the model and the Cairo context are set up once, before
 * the timed loop, and reused by every iteration.
 */
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/PlotModel.h"
#include "platform/render/ImageSurface.h"
#include "platform/render/PlotRenderer.h"

namespace {

using namespace platform;

// A 10 000-point line chart drawn on a 1000 × 600 surface, as a plot view repaints it.
void RenderLongLineChart(benchmark::State& state) {
  plot::PlotModel model;
  auto x = std::make_shared<plot::LinearAxis>();
  x->SetPosition(plot::AxisPosition::Bottom);
  x->SetMajorGridlineStyle(plot::LineStyle::Solid);
  auto y = std::make_shared<plot::LinearAxis>();
  y->SetMajorGridlineStyle(plot::LineStyle::Solid);
  y->SetMinorGridlineStyle(plot::LineStyle::Dot);
  model.Axes().Add(x);
  model.Axes().Add(y);
  auto series = std::make_shared<plot::LineSeries>();
  series->SetTitle("Values");
  series->SetColor(core::Color::FromRgb(11, 36, 251));
  for (int i = 0; i < 10'000; ++i) {
    // The slow wave repeats about every 314 points and the fast one about every 9, so the line
    // keeps turning; y stays between 5 and 55.
    series->Points().push_back({double(i), 30 + 20 * std::sin(i / 50.0) + 5 * std::sin(i * 0.7)});
  }
  model.Series().Add(series);
  model.Invalidate(true);

  render::ImageSurface image(1000, 600);
  cairo_t* cr = cairo_create(image.Native());
  const render::PlotRenderer renderer;
  for (auto _ : state) {
    renderer.Render(model, cr, {0, 0, 1000, 600});
    // Completes any drawing Cairo has pending on the surface, so its cost falls within the
    // iteration that caused it.
    cairo_surface_flush(image.Native());
  }
  // The context holds its own reference to the surface, released here before image is destroyed.
  cairo_destroy(cr);
}
BENCHMARK(RenderLongLineChart)->Unit(benchmark::kMillisecond);

}  // namespace
