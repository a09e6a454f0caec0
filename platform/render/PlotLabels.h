#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/plot/ColumnSeries.h"
#include "platform/plot/ColumnStacking.h"
#include "platform/plot/LineAnnotation.h"
#include "platform/plot/PlotModel.h"
#include "platform/plot/RectangleAnnotation.h"
#include "platform/render/PlotLayout.h"
#include "platform/render/PlotTheme.h"
#include "platform/render/TextPainter.h"

namespace platform::render {

// A column segment's value label, the font it is drawn in, and the box of the segment it labels.
struct ColumnLabel {
  PlacedText Label;
  render::Font Font;
  Rect Column;
};

// The text of a line annotation as drawn, with a line break wherever it was wrapped, and the font
// it is drawn in.
struct LineLabel {
  PlacedText Label;
  render::Font Font;
};

// Where the texts inside a laid-out plot area go: the texts of annotations and the value labels
// of column segments. The renderer draws them there; checks of a drawn chart read the boxes to
// see which labels run into each other or past their column or the plot.
class PlotLabels {
 public:
  // Beside the line at its far end, whole and inside the plot area: left of a vertical line and
  // above a horizontal one, on the other side where only that holds it or holds it larger;
  // wrapped at spaces where the plot is shorter than the text, and smaller down to the
  // annotation's minimum where its side is too narrow for the lines. None without a text, or for
  // a line outside the plot area or off its axis.
  static std::optional<LineLabel> OfLine(const plot::LineAnnotation& annotation,
                                         const PlotLayout& layout, const AxisLayout& x,
                                         const AxisLayout& y, const TextPainter& text,
                                         const PlotTheme& theme);
  // At the centre of what is shown of the rectangle; none without a text or where none of it
  // is shown.
  static std::optional<PlacedText> OfRectangle(const plot::RectangleAnnotation& annotation,
                                               const PlotLayout& layout, const AxisLayout& x,
                                               const AxisLayout& y, const TextPainter& text,
                                               const PlotTheme& theme);
  // One label per segment, in the order of the bars; none for a series without a label format.
  // A label in the middle of its segment is drawn smaller, down to the series' minimum, to fit
  // the segment, and is left out where the segment cannot hold it even then.
  static std::vector<ColumnLabel> OfColumns(const plot::ColumnSeries& series,
                                            std::span<const plot::ColumnBar> bars,
                                            const AxisLayout& x, const AxisLayout& y,
                                            const TextPainter& text, const PlotTheme& theme);

  // Where the segment is drawn.
  static Rect BoxOf(const plot::ColumnBar& bar, const AxisLayout& x, const AxisLayout& y);
  // What is shown of the rectangle: its part inside the plot area, empty where it lies outside.
  static Rect BoxOf(const plot::RectangleAnnotation& annotation, const PlotLayout& layout,
                    const AxisLayout& x, const AxisLayout& y);

  // Of the whole model as laid out, in model order: the texts of its line annotations, and the
  // value labels of its column series.
  static std::vector<LineLabel> LineTexts(const plot::PlotModel& model, const PlotLayout& layout,
                                          const TextPainter& text, const PlotTheme& theme);
  static std::vector<ColumnLabel> ColumnTexts(const plot::PlotModel& model,
                                              const PlotLayout& layout, const TextPainter& text,
                                              const PlotTheme& theme);
};

}  // namespace platform::render
