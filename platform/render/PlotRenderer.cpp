/*
 * Turns a plot model into Cairo drawing in two stages: Render computes a PlotLayout once, then
 * hands that same layout to steps that paint from back to front. Data values become screen
 * positions through the scales in the axis layouts, and elements whose axes the layout can't find
 * are skipped. The steps share one Cairo context, whose colour, dash and line width persist from
 * one step to the next, so a step sets what it needs and clears a dash it has used. Colours left
 * unset on a series or annotation come from the theme.
 */
#include "platform/render/PlotRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/LineRuns.h"
#include "platform/render/Painting.h"
#include "platform/render/PlotLabels.h"

namespace platform::render {
namespace {

using plot::LineStyle;

// Thin lines on pixel centres stay sharp.
double Snap(double position) { return std::floor(position) + 0.5; }

// Settles Automatic to dots for minor lines and a solid stroke for others; an explicit style
// passes through unchanged. DrawGridLines asks this too before choosing between pattern fill and
// stroke, so both ways agree on what counts as dotted.
LineStyle Resolved(LineStyle style, bool minor) {
  if (style != LineStyle::Automatic) return style;
  return minor ? LineStyle::Dot : LineStyle::Solid;
}

// Sets the stroke for a style as drawn; false for a style that draws nothing.
bool UseLineStyle(cairo_t* cr, LineStyle style, double thickness, bool minor) {
  style = Resolved(style, minor);
  // Written as a negated comparison so that a NaN thickness is refused as well. Returning here
  // leaves the context untouched, so callers need no clean-up after false.
  if (style == LineStyle::None || !(thickness > 0.0)) return false;
  cairo_set_line_width(cr, thickness);
  if (style == LineStyle::Dot) {
    // One thickness on, two off: a thickness of 2 gives dots 2 long with gaps of 4.
    // FillDottedLinesAcross has to keep the same 1:2 ratio.
    const double dashes[] = {thickness, 2.0 * thickness};
    cairo_set_dash(cr, dashes, 2, 0.0);
  } else {
    // Cairo keeps a dash until it is replaced, so a solid line must clear one left by an earlier
    // stroke.
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }
  return true;
}

// A path across the whole area at one screen position: top to bottom when vertical, left to
// right otherwise.
void AddLineAcross(cairo_t* cr, const Rect& area, double at, bool vertical) {
  // Only adds to the current path. The caller strokes, which lets many lines share a single
  // stroke.
  if (vertical) {
    cairo_move_to(cr, at, area.Top());
    cairo_line_to(cr, at, area.Bottom());
  } else {
    cairo_move_to(cr, area.Left(), at);
    cairo_line_to(cr, area.Right(), at);
  }
}

// Dotted lines across the whole area, one dot of the thickness and a gap of twice that, as the
// dotted stroke has, filled through a repeating pattern: stroking them costs a path segment per
// dot, which made fine minor grids the dearest part of a chart.
void FillDottedLinesAcross(cairo_t* cr, const Rect& area, const std::vector<double>& positions,
                           bool vertical, core::Color color, double thickness) {
  if (positions.empty() || !(thickness > 0.0)) return;
  // The tile is three pixels along the line and one across it. Only its first pixel is painted;
  // the other two stay transparent, as a new image surface starts cleared, and form the gap.
  cairo_surface_t* dot =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, vertical ? 1 : 3, vertical ? 3 : 1);
  cairo_t* paint = cairo_create(dot);
  SetColor(paint, color);
  cairo_rectangle(paint, 0, 0, 1, 1);
  cairo_fill(paint);
  cairo_destroy(paint);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(dot);
  // The pattern holds its own reference to the surface, so this one can go.
  cairo_surface_destroy(dot);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  // Nearest sampling keeps the edges of a dot hard; a smoothing filter would blend dot and gap
  // when the tile is scaled.
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // One pattern pixel per thickness, the first dot where the lines start.
  cairo_matrix_t matrix;
  // A pattern matrix maps from user space to the pattern, hence the inverse scale, and the
  // translation added next takes effect before it. With thickness 2 and a top of 10, y from 10 to
  // 12 falls on the painted pixel, 12 to 16 on the gap, and the tile repeats at 16.
  cairo_matrix_init_scale(&matrix, 1.0 / thickness, 1.0 / thickness);
  cairo_matrix_translate(&matrix, -area.Left(), -area.Top());
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_set_source(cr, pattern);
  for (const double at : positions) {
    if (vertical) {
      // Positions are line centres: 10.5 with thickness 1 fills exactly the pixels from 10 to 11.
      cairo_rectangle(cr, at - thickness / 2.0, area.Top(), thickness, area.Height);
    } else {
      cairo_rectangle(cr, area.Left(), at - thickness / 2.0, area.Width, thickness);
    }
  }
  cairo_fill(cr);
  // The context still holds the pattern as its source, so whoever draws next must set a colour
  // first.
  cairo_pattern_destroy(pattern);
}

// Limits drawing to an area for the lifetime of the object. The destructor restores the whole
// saved state, so colour, dash and width set inside are undone along with the clip, also when a
// drawing step throws. Copying is barred because a copy would restore a second time for one save.
class ClipScope {
 public:
  ClipScope(cairo_t* cr, const Rect& area) : cr_(cr) {
    cairo_save(cr_);
    cairo_rectangle(cr_, area.X, area.Y, area.Width, area.Height);
    cairo_clip(cr_);
  }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  ~ClipScope() { cairo_restore(cr_); }

 private:
  cairo_t* cr_;
};

// A default colour counts as unset and paints nothing, so what lies beneath stays visible. Callers
// that want a theme colour instead must choose it before calling.
void FillRect(cairo_t* cr, const Rect& rect, core::Color color) {
  if (color.IsDefault()) return;
  SetColor(cr, color);
  cairo_rectangle(cr, rect.X, rect.Y, rect.Width, rect.Height);
  cairo_fill(cr);
}

// Rectangles that don't overlap give a size of zero, not a negative one: spans 0 to 10 and 20 to
// 30 yield left 20, right 10 and width 0. DrawRectangleAnnotation relies on this to detect that
// nothing is visible.
Rect Intersection(const Rect& a, const Rect& b) {
  const double left = std::max(a.Left(), b.Left());
  const double top = std::max(a.Top(), b.Top());
  const double right = std::min(a.Right(), b.Right());
  const double bottom = std::min(a.Bottom(), b.Bottom());
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

}  // namespace

PlotRenderer::PlotRenderer(PlotTheme theme) : theme_(std::move(theme)) {}

PlotRenderer::~PlotRenderer() = default;

// The layout is computed with the same text painter and theme that later draw the labels, so
// places and drawing rest on the same fonts. The outer save and restore give callers their context
// state back.
PlotLayout PlotRenderer::Render(const plot::PlotModel& model, cairo_t* cr, Rect bounds) const {
  const PlotLayout layout = PlotLayout::Compute(model, bounds, text_, theme_);
  cairo_save(cr);
  DrawBackground(cr, model, layout);
  {
    // The inner block ends the clip before the axes are drawn: their ticks start at the axis line
    // and may reach outside the plot area, where the clip would cut them off.
    const ClipScope clip(cr, layout.PlotArea);
    DrawAnnotations(cr, model, layout, plot::AnnotationLayer::BelowAxes);
    DrawGridLines(cr, model, layout);
    DrawSeries(cr, model, layout);
    DrawAnnotations(cr, model, layout, plot::AnnotationLayer::AboveSeries);
  }
  DrawAxes(cr, model, layout);
  DrawLegend(cr, model, layout);
  cairo_restore(cr);
  return layout;
}

void PlotRenderer::DrawBackground(cairo_t* cr, const plot::PlotModel& model,
                                  const PlotLayout& layout) const {
  FillRect(cr, layout.Bounds, model.Background());
  FillRect(cr, layout.PlotArea, model.PlotAreaBackground());
}

// Runs twice per drawing, once for each layer Render names, and skips annotations of the other.
// Within a layer the model's order holds, so later annotations cover earlier ones.
void PlotRenderer::DrawAnnotations(cairo_t* cr, const plot::PlotModel& model,
                                   const PlotLayout& layout, plot::AnnotationLayer layer) const {
  for (const auto& annotation : model.Annotations()) {
    if (annotation->Layer() != layer) continue;
    const AxisLayout* x = layout.Find(annotation->XAxis());
    const AxisLayout* y = layout.Find(annotation->YAxis());
    if (!x || !y) continue;
    if (const auto* rectangle = dynamic_cast<const plot::RectangleAnnotation*>(annotation.get())) {
      DrawRectangleAnnotation(cr, *rectangle, layout, *x, *y);
    } else if (const auto* line = dynamic_cast<const plot::LineAnnotation*>(annotation.get())) {
      DrawLineAnnotation(cr, *line, layout, *x, *y);
    }
  }
}

void PlotRenderer::DrawGridLines(cairo_t* cr, const plot::PlotModel&,
                                 const PlotLayout& layout) const {
  const Rect& area = layout.PlotArea;
  // Minor lines of all axes come before any major line, so a major line stays on top where the two
  // meet, even when they belong to different axes.
  for (const bool minor : {true, false}) {
    for (const AxisLayout& axis : layout.Axes) {
      const LineStyle style =
          minor ? axis.Axis->MinorGridlineStyle() : axis.Axis->MajorGridlineStyle();
      const core::Color color = minor ? theme_.MinorGridColor : theme_.MajorGridColor;
      const std::vector<double>& ticks = minor ? axis.Ticks.Minor : axis.Ticks.Major;
      if (Resolved(style, minor) == LineStyle::Dot) {
        std::vector<double> positions;
        positions.reserve(ticks.size());
        for (const double value : ticks) positions.push_back(Snap(axis.Scale.ToScreen(value)));
        // Grid lines run at right angles to their axis, so a horizontal axis gives vertical lines.
        FillDottedLinesAcross(cr, area, positions, axis.Axis->IsHorizontal(), color,
                              theme_.GridThickness);
        continue;
      }
      if (!UseLineStyle(cr, style, theme_.GridThickness, minor)) continue;
      SetColor(cr, color);
      // All ticks of one axis go into a single path that is stroked once.
      for (const double value : ticks) {
        AddLineAcross(cr, area, Snap(axis.Scale.ToScreen(value)), axis.Axis->IsHorizontal());
      }
      cairo_stroke(cr);
    }
  }
  cairo_set_dash(cr, nullptr, 0, 0.0);
}

void PlotRenderer::DrawSeries(cairo_t* cr, const plot::PlotModel& model,
                              const PlotLayout& layout) const {
  // Bars for the whole model are computed once, before the loop. Each bar names its series by
  // pointer, and a column series copies out its own bars, in their existing order, for
  // DrawColumns.
  const std::vector<plot::ColumnBar> bars = layout.StackedColumns(model);

  for (const auto& series : model.Series()) {
    const AxisLayout* x = layout.Find(series->XAxis());
    const AxisLayout* y = layout.Find(series->YAxis());
    if (!x || !y) continue;
    if (const auto* line = dynamic_cast<const plot::LineSeries*>(series.get())) {
      DrawLineSeries(cr, *line, *x, *y);
    } else if (const auto* column = dynamic_cast<const plot::ColumnSeries*>(series.get())) {
      std::vector<plot::ColumnBar> own;
      std::copy_if(bars.begin(), bars.end(), std::back_inserter(own),
                   [column](const plot::ColumnBar& bar) { return bar.Series == column; });
      DrawColumns(cr, *column, own, *x, *y);
    }
  }
}

void PlotRenderer::DrawLineSeries(cairo_t* cr, const plot::LineSeries& series, const AxisLayout& x,
                                  const AxisLayout& y) const {
  const core::Color color = Or(series.Color(), theme_.LineColor);
  SetColor(cr, color);
  cairo_set_dash(cr, nullptr, 0, 0.0);
  cairo_set_line_width(cr, series.StrokeThickness());
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // The lower limit of 1 protects the modulo below: zero would divide by zero, and a negative
  // value would turn into a huge unsigned one.
  const std::size_t chunk = static_cast<std::size_t>(std::max(1, theme_.StrokeChunk));
  for (const std::vector<Point>& run : BuildLineRuns(series.Points(), x.Scale, y.Scale)) {
    // A single point has no segment to stroke. Skipping here concerns the line alone; the markers
    // below are still drawn.
    if (run.size() < 2 || !(series.StrokeThickness() > 0.0)) continue;
    cairo_move_to(cr, run[0].X, run[0].Y);
    for (std::size_t i = 1; i < run.size(); ++i) {
      cairo_line_to(cr, run[i].X, run[i].Y);
      // Stroking empties the path, so the next piece must start again at the same point or its
      // first segment would be lost. With pieces of 32, a run of 100 points is stroked at indices
      // 32, 64 and 96, and the rest after the loop. A run of 33 isn't split, since index 32 is its
      // last point.
      if (i % chunk == 0 && i + 1 < run.size()) {
        cairo_stroke(cr);
        cairo_move_to(cr, run[i].X, run[i].Y);
      }
    }
    cairo_stroke(cr);
  }
  if (series.MarkerType() == plot::MarkerType::None) return;
  // Markers follow the series' own points instead of the runs, so a point that stands alone still
  // shows. Points that aren't finite have no place on screen and are passed over.
  for (const plot::DataPoint& point : series.Points()) {
    if (!std::isfinite(point.X) || !std::isfinite(point.Y)) continue;
    DrawMarker(cr, series.MarkerType(), {x.Scale.ToScreen(point.X), y.Scale.ToScreen(point.Y)},
               series.MarkerSize());
  }
}

// Size is the radius of a circle and half the side of a square: size 4 gives a marker 8 across.
// The fill uses the colour already set on the context, so the caller chooses it. The legend passes
// the type unchecked and relies on None returning early.
void PlotRenderer::DrawMarker(cairo_t* cr, plot::MarkerType type, Point centre, double size) const {
  switch (type) {
    case plot::MarkerType::None:
      return;
    case plot::MarkerType::Circle:
      // Without a new sub-path, the arc would be joined by a line to any current point.
      cairo_new_sub_path(cr);
      cairo_arc(cr, centre.X, centre.Y, size, 0.0, 2.0 * std::numbers::pi);
      break;
    case plot::MarkerType::Square:
      cairo_rectangle(cr, centre.X - size, centre.Y - size, 2.0 * size, 2.0 * size);
      break;
    case plot::MarkerType::Triangle:
      cairo_move_to(cr, centre.X, centre.Y - size);
      cairo_line_to(cr, centre.X + size, centre.Y + size);
      cairo_line_to(cr, centre.X - size, centre.Y + size);
      cairo_close_path(cr);
      break;
  }
  cairo_fill(cr);
}

void PlotRenderer::DrawColumns(cairo_t* cr, const plot::ColumnSeries& series,
                               std::span<const plot::ColumnBar> bars, const AxisLayout& x,
                               const AxisLayout& y) const {
  SetColor(cr, Or(series.FillColor(), theme_.ColumnColor));
  for (const plot::ColumnBar& bar : bars) {
    const Rect rect = PlotLabels::BoxOf(bar, x, y);
    cairo_rectangle(cr, rect.X, rect.Y, rect.Width, rect.Height);
  }
  // All bars go into one fill, and the labels follow afterwards, so no bar of this series can
  // cover a label.
  cairo_fill(cr);

  const core::Color textColor = Or(series.TextColor(), theme_.TextColor);
  for (const ColumnLabel& label : PlotLabels::OfColumns(series, bars, x, y, text_, theme_)) {
    text_.Draw(cr, label.Label.Text, label.Font, textColor, label.Label.Placement);
  }
}

void PlotRenderer::DrawRectangleAnnotation(cairo_t* cr, const plot::RectangleAnnotation& annotation,
                                           const PlotLayout& layout, const AxisLayout& x,
                                           const AxisLayout& y) const {
  const Rect& area = layout.PlotArea;
  // Unset bounds reach the edges of the plot area.
  const double left =
      annotation.MinimumX() ? x.Scale.ToScreen(*annotation.MinimumX()) : area.Left();
  const double right =
      annotation.MaximumX() ? x.Scale.ToScreen(*annotation.MaximumX()) : area.Right();
  // Screen positions grow downwards, so the smallest Y value belongs to the bottom edge.
  const double bottom =
      annotation.MinimumY() ? y.Scale.ToScreen(*annotation.MinimumY()) : area.Bottom();
  const double top = annotation.MaximumY() ? y.Scale.ToScreen(*annotation.MaximumY()) : area.Top();
  // Cutting to the plot area also moves the centre used for the text to the visible part. Edges at
  // 50 and 500 in an area from 100 to 300 leave 100 to 300, with the centre at 200.
  const Rect shown = Intersection(Normalised(left, top, right, bottom), area);
  if (shown.Width <= 0.0 || shown.Height <= 0.0) return;
  FillRect(cr, shown, Or(annotation.Fill(), theme_.RectangleFill));

  if (annotation.Text().empty()) return;
  TextPlacement placement{shown.Center(), AlignX::Center, AlignY::Middle, 0.0};
  switch (annotation.TextHorizontalAlignment()) {
    case plot::HorizontalAlignment::Left:
      placement.HorizontalAlign = AlignX::Left;
      break;
    case plot::HorizontalAlignment::Center:
      break;
    case plot::HorizontalAlignment::Right:
      placement.HorizontalAlign = AlignX::Right;
      break;
  }
  text_.Draw(cr, annotation.Text(), theme_.TextFont, theme_.TextColor, placement);
}

void PlotRenderer::DrawLineAnnotation(cairo_t* cr, const plot::LineAnnotation& annotation,
                                      const PlotLayout& layout, const AxisLayout& x,
                                      const AxisLayout& y) const {
  const Rect& area = layout.PlotArea;
  const core::Color color = Or(annotation.Color(), theme_.LineColor);
  const bool vertical = annotation.Type() == plot::LineAnnotationType::Vertical;
  const double at = vertical ? x.Scale.ToScreen(annotation.X()) : y.Scale.ToScreen(annotation.Y());
  // A position that isn't finite drops both the line and its label. A style or thickness that
  // draws nothing drops only the line.
  if (!std::isfinite(at)) return;
  if (UseLineStyle(cr, annotation.LineStyle(), annotation.StrokeThickness(), false)) {
    SetColor(cr, color);
    AddLineAcross(cr, area, Snap(at), vertical);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }

  if (const auto label = PlotLabels::OfLine(annotation, layout, x, y, text_, theme_)) {
    text_.Draw(cr, label->Text, theme_.TextFont, color, label->Placement);
  }
}

void PlotRenderer::DrawAxes(cairo_t* cr, const plot::PlotModel&, const PlotLayout& layout) const {
  const Rect& area = layout.PlotArea;
  cairo_set_dash(cr, nullptr, 0, 0.0);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (const AxisLayout& axis : layout.Axes) {
    // Set again for each axis, because the texts of the one before were drawn in their own colour.
    SetColor(cr, theme_.AxisColor);
    const bool horizontal = axis.Axis->IsHorizontal();
    const double line = Snap(axis.Line);
    // Ticks on a vertical axis point away from the plot: with the line at 40.5 and a length of 5,
    // a left axis ticks to 35.5 and another vertical one to 45.5. Horizontal axes ignore this
    // factor and tick downwards.
    const double outward = axis.Axis->Position() == plot::AxisPosition::Left ? -1.0 : 1.0;
    AddLineAcross(cr, area, line, !horizontal);
    auto tick = [&](double value, double length) {
      const double at = Snap(axis.Scale.ToScreen(value));
      if (horizontal) {
        cairo_move_to(cr, at, line);
        cairo_line_to(cr, at, line + length);
      } else {
        cairo_move_to(cr, line, at);
        cairo_line_to(cr, line + outward * length, at);
      }
    };
    for (const double value : axis.Ticks.Minor) tick(value, theme_.MinorTickLength);
    for (const double value : axis.Ticks.Major) tick(value, theme_.MajorTickLength);
    cairo_stroke(cr);

    for (const PlacedText& label : axis.Labels) {
      text_.Draw(cr, label.Text, theme_.TextFont, theme_.TextColor, label.Placement);
    }
    if (axis.Title) {
      text_.Draw(cr, axis.Title->Text, theme_.TextFont, theme_.TextColor, axis.Title->Placement);
    }
  }
}

void PlotRenderer::DrawLegend(cairo_t* cr, const plot::PlotModel& model,
                              const PlotLayout& layout) const {
  if (!layout.Legend) return;
  const LegendLayout& legend = *layout.Legend;
  const plot::LegendSettings& settings = model.Legend();
  FillRect(cr, legend.Bounds, settings.Background);
  if (!settings.BorderColor.IsDefault()) {
    SetColor(cr, settings.BorderColor);
    cairo_set_dash(cr, nullptr, 0, 0.0);
    cairo_set_line_width(cr, 1.0);
    // Keeps the one-pixel border inside the background: with X at 10 and a width of 100, the path
    // runs from 10.5 to 109.5 and its stroke covers 10 to 110.
    cairo_rectangle(cr, Snap(legend.Bounds.X), Snap(legend.Bounds.Y),
                    std::round(legend.Bounds.Width) - 1.0, std::round(legend.Bounds.Height) - 1.0);
    cairo_stroke(cr);
  }
  if (legend.Title) {
    Font titleFont = theme_.TextFont;
    titleFont.Bold = true;
    text_.Draw(cr, legend.Title->Text, titleFont, theme_.TextColor, legend.Title->Placement);
  }
  for (const LegendEntryLayout& entry : legend.Entries) {
    const Rect& symbol = entry.Symbol;
    if (const auto* line = dynamic_cast<const plot::LineSeries*>(entry.Series)) {
      SetColor(cr, Or(line->Color(), theme_.LineColor));
      // Thickness and marker size are capped by the symbol's height, so a heavy series can't spill
      // into neighbouring entries. The marker's limit is half the height because its size is
      // measured from the centre.
      cairo_set_line_width(cr, std::min(line->StrokeThickness(), symbol.Height));
      cairo_move_to(cr, symbol.Left(), symbol.Center().Y);
      cairo_line_to(cr, symbol.Right(), symbol.Center().Y);
      cairo_stroke(cr);
      DrawMarker(cr, line->MarkerType(), symbol.Center(),
                 std::min(line->MarkerSize(), symbol.Height / 2.0));
    } else if (const auto* column = dynamic_cast<const plot::ColumnSeries*>(entry.Series)) {
      FillRect(cr, symbol, Or(column->FillColor(), theme_.ColumnColor));
    }
    text_.Draw(cr, entry.Label.Text, theme_.TextFont, theme_.TextColor, entry.Label.Placement);
  }
}

}  // namespace platform::render
