#include "platform/render/PlotLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/plot/CategoryAxis.h"
#include "platform/render/Painting.h"

namespace platform::render {
namespace {

struct FittedLabel {
  Font LabelFont;
  Size LabelSize;
};

// The text font, or a smaller one down to the series' minimum when the label is larger than the
// room; with the label's size in it.
FittedLabel FitLabel(const plot::ColumnSeries& series, std::string_view label, Size room,
                     const TextPainter& text, const PlotTheme& theme) {
  FittedLabel fitted{theme.TextFont, text.Measure(label, theme.TextFont)};
  const double smallest = series.MinimumLabelFontSize();
  if (smallest <= 0.0) return fitted;
  // Pango measures in whole pixels: the size in proportion to the room may still be a pixel too
  // large, so each round takes at least half a pixel off.
  Font& font = fitted.LabelFont;
  const auto scale = [&] {
    return std::min(room.Width / fitted.LabelSize.Width, room.Height / fitted.LabelSize.Height);
  };
  while (scale() < 1.0 && font.Size > smallest) {
    font.Size = std::max(smallest, std::min(font.Size - 0.5, font.Size * scale()));
    fitted.LabelSize = text.Measure(label, font);
  }
  return fitted;
}

}  // namespace

std::optional<PlacedText> PlotLabels::OfLine(const plot::LineAnnotation& annotation,
                                             const PlotLayout& layout, const AxisLayout& x,
                                             const AxisLayout& y, const TextPainter& text,
                                             const PlotTheme& theme) {
  if (annotation.Text().empty()) return std::nullopt;
  const Rect& area = layout.PlotArea;
  const bool vertical = annotation.Type() == plot::LineAnnotationType::Vertical;
  const double at = vertical ? x.Scale.ToScreen(annotation.X()) : y.Scale.ToScreen(annotation.Y());
  if (!std::isfinite(at)) return std::nullopt;
  // Along the line means reading upwards on a vertical line; the text sits beside the line,
  // at its far end.
  const double angle = (vertical ? -90.0 : 0.0) + annotation.TextRotation();
  const Size size = text.Measure(annotation.Text(), theme.TextFont);
  const Rect box = TextPainter::BoundsOf(size, {{0.0, 0.0}, AlignX::Center, AlignY::Middle, angle});
  const double gap = annotation.StrokeThickness() / 2.0 + 2.0;
  const double pad = theme.Padding / 2.0;
  const Point centre =
      vertical ? Point{at - gap - box.Width / 2.0, area.Top() + pad + box.Height / 2.0}
               : Point{area.Right() - pad - box.Width / 2.0, at - gap - box.Height / 2.0};
  const TextPlacement placement{centre, AlignX::Center, AlignY::Middle, angle};
  return PlacedText{annotation.Text(), placement, TextPainter::BoundsOf(size, placement)};
}

Rect PlotLabels::BoxOf(const plot::ColumnBar& bar, const AxisLayout& x, const AxisLayout& y) {
  const auto* categories = dynamic_cast<const plot::CategoryAxis*>(x.Axis);
  const double gapWidth = categories ? categories->GapWidth() : 1.0;
  // The gap is a fraction of a column's width, so a slot holds 1 + gap column widths; the
  // columns of one slot share what the gap leaves.
  const double groupWidth = 1.0 / (1.0 + gapWidth);
  const double width = groupWidth / bar.GroupCount;
  const double left = bar.Category - groupWidth / 2.0 + bar.Group * width;
  return Normalised(x.Scale.ToScreen(left), y.Scale.ToScreen(bar.Bottom),
                    x.Scale.ToScreen(left + width), y.Scale.ToScreen(bar.Top));
}

std::vector<ColumnLabel> PlotLabels::OfColumns(const plot::ColumnSeries& series,
                                               std::span<const plot::ColumnBar> bars,
                                               const AxisLayout& x, const AxisLayout& y,
                                               const TextPainter& text, const PlotTheme& theme) {
  std::vector<ColumnLabel> labels;
  if (series.LabelFormatString().empty()) return labels;
  for (const plot::ColumnBar& bar : bars) {
    const double value = series.Items()[bar.Item].Value;
    const Rect column = BoxOf(bar, x, y);
    const double top = y.Scale.ToScreen(bar.Top);
    const double base = y.Scale.ToScreen(bar.Bottom);
    const bool up = value >= 0.0;
    const double outward = up ? -2.0 : 2.0;
    TextPlacement placement{
        {column.Center().X, (top + base) / 2.0}, AlignX::Center, AlignY::Middle, 0.0};
    switch (series.LabelPlacement()) {
      case plot::LabelPlacement::Middle:
        break;
      case plot::LabelPlacement::Outside:
        placement.Anchor.Y = top + outward;
        placement.VerticalAlign = up ? AlignY::Bottom : AlignY::Top;
        break;
      case plot::LabelPlacement::Inside:
        placement.Anchor.Y = top - outward;
        placement.VerticalAlign = up ? AlignY::Top : AlignY::Bottom;
        break;
      case plot::LabelPlacement::Base:
        placement.Anchor.Y = base + outward;
        placement.VerticalAlign = up ? AlignY::Bottom : AlignY::Top;
        break;
    }
    std::string label = core::Format(series.LabelFormatString(), {value});
    // A label in the middle has its segment for room, in height too; the others stand beside
    // the segment, which bounds only their width.
    const bool middle = series.LabelPlacement() == plot::LabelPlacement::Middle;
    const Size room{column.Width - 2.0 * theme.ColumnLabelInset,
                    middle ? column.Height : std::numeric_limits<double>::infinity()};
    const FittedLabel fitted = FitLabel(series, label, room, text, theme);
    // One that its segment cannot hold even at the smallest size would run into its neighbours
    // or past the plot's edge, and is left out; a zero share has no room at all.
    if (middle &&
        (fitted.LabelSize.Width > column.Width || fitted.LabelSize.Height > column.Height)) {
      continue;
    }
    labels.push_back(
        {{std::move(label), placement, TextPainter::BoundsOf(fitted.LabelSize, placement)},
         fitted.LabelFont,
         column});
  }
  return labels;
}

std::vector<PlacedText> PlotLabels::LineTexts(const plot::PlotModel& model,
                                              const PlotLayout& layout, const TextPainter& text,
                                              const PlotTheme& theme) {
  std::vector<PlacedText> labels;
  for (const auto& annotation : model.Annotations()) {
    const auto* line = dynamic_cast<const plot::LineAnnotation*>(annotation.get());
    const AxisLayout* x = layout.Find(annotation->XAxis());
    const AxisLayout* y = layout.Find(annotation->YAxis());
    if (!line || !x || !y) continue;
    if (auto label = OfLine(*line, layout, *x, *y, text, theme)) labels.push_back(*label);
  }
  return labels;
}

std::vector<ColumnLabel> PlotLabels::ColumnTexts(const plot::PlotModel& model,
                                                 const PlotLayout& layout, const TextPainter& text,
                                                 const PlotTheme& theme) {
  const std::vector<plot::ColumnBar> bars = layout.StackedColumns(model);
  std::vector<ColumnLabel> labels;
  for (const auto& series : model.Series()) {
    const auto* column = dynamic_cast<const plot::ColumnSeries*>(series.get());
    const AxisLayout* x = layout.Find(series->XAxis());
    const AxisLayout* y = layout.Find(series->YAxis());
    if (!column || !x || !y) continue;
    std::vector<plot::ColumnBar> own;
    for (const plot::ColumnBar& bar : bars) {
      if (bar.Series == column) own.push_back(bar);
    }
    for (ColumnLabel& label : OfColumns(*column, own, *x, *y, text, theme)) {
      labels.push_back(std::move(label));
    }
  }
  return labels;
}

}  // namespace platform::render
