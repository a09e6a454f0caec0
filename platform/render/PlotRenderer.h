#pragma once

#include <cairo.h>

#include <span>

#include "platform/plot/ColumnSeries.h"
#include "platform/plot/ColumnStacking.h"
#include "platform/plot/LineAnnotation.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/PlotModel.h"
#include "platform/plot/RectangleAnnotation.h"
#include "platform/render/PlotLayout.h"
#include "platform/render/PlotTheme.h"
#include "platform/render/TextPainter.h"

namespace platform::render {

// Draws plot models with Cairo in this order: background, annotations below the axes, grid
// lines, series, the other annotations, the texts of all annotations, axes, legend. Series and
// annotations are clipped to the plot area. Every step is virtual so that a view's renderer can
// change one of them.
class PlotRenderer {
 public:
  explicit PlotRenderer(PlotTheme theme = {});
  virtual ~PlotRenderer();
  PlotRenderer(const PlotRenderer&) = delete;
  PlotRenderer& operator=(const PlotRenderer&) = delete;

  const PlotTheme& Theme() const { return theme_; }
  const TextPainter& Text() const { return text_; }

  // Lays the model out in bounds as of its last update, draws it and returns the layout drawn.
  // Elements whose axes are not (or no longer) the model's are left out.
  PlotLayout Render(const plot::PlotModel& model, cairo_t* cr, Rect bounds) const;

 protected:
  virtual void DrawBackground(cairo_t* cr, const plot::PlotModel& model,
                              const PlotLayout& layout) const;
  virtual void DrawAnnotations(cairo_t* cr, const plot::PlotModel& model, const PlotLayout& layout,
                               plot::AnnotationLayer layer) const;
  // Over every line, each outlined in the plot's background so that it stays legible.
  virtual void DrawAnnotationTexts(cairo_t* cr, const plot::PlotModel& model,
                                   const PlotLayout& layout) const;
  virtual void DrawGridLines(cairo_t* cr, const plot::PlotModel& model,
                             const PlotLayout& layout) const;
  virtual void DrawSeries(cairo_t* cr, const plot::PlotModel& model,
                          const PlotLayout& layout) const;
  virtual void DrawAxes(cairo_t* cr, const plot::PlotModel& model, const PlotLayout& layout) const;
  virtual void DrawLegend(cairo_t* cr, const plot::PlotModel& model,
                          const PlotLayout& layout) const;

  virtual void DrawLineSeries(cairo_t* cr, const plot::LineSeries& series, const AxisLayout& x,
                              const AxisLayout& y) const;
  virtual void DrawColumns(cairo_t* cr, const plot::ColumnSeries& series,
                           std::span<const plot::ColumnBar> bars, const AxisLayout& x,
                           const AxisLayout& y) const;
  // The shapes of annotations; their texts are drawn apart.
  virtual void DrawRectangleAnnotation(cairo_t* cr, const plot::RectangleAnnotation& annotation,
                                       const PlotLayout& layout, const AxisLayout& x,
                                       const AxisLayout& y) const;
  virtual void DrawLineAnnotation(cairo_t* cr, const plot::LineAnnotation& annotation,
                                  const PlotLayout& layout, const AxisLayout& x,
                                  const AxisLayout& y) const;
  virtual void DrawMarker(cairo_t* cr, plot::MarkerType type, Point centre, double size) const;

 private:
  PlotTheme theme_;
  TextPainter text_;
};

}  // namespace platform::render
