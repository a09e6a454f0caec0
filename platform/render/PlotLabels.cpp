#include "platform/render/PlotLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>

#include "platform/core/Format.h"
#include "platform/plot/CategoryAxis.h"
#include "platform/render/Painting.h"

namespace platform::render {
namespace {

// How a label may be fitted into its room on screen: the angle its text is turned by, the
// smallest font size it may be drawn in (0 keeps the text size), and whether it may be wrapped
// at its spaces.
struct LabelFit {
  Size Room;
  double Angle = 0.0;
  double Smallest = 0.0;
  bool Wrap = false;
};

struct FittedLabel {
  std::string Text;
  Font LabelFont;
  Size LabelSize;
};

// On screen, a text of that size turned by the angle.
Size Turned(Size size, double angle) {
  const Rect box = TextPainter::BoundsOf(size, {{0.0, 0.0}, AlignX::Left, AlignY::Top, angle});
  return {box.Width, box.Height};
}

// The longest line that the room holds turned by the angle.
double LineRoom(Size room, double angle) {
  const double radians = angle * std::numbers::pi / 180.0;
  const double across = std::abs(std::cos(radians));
  const double down = std::abs(std::sin(radians));
  double longest = std::numeric_limits<double>::infinity();
  if (across > 1e-9) longest = std::min(longest, room.Width / across);
  if (down > 1e-9) longest = std::min(longest, room.Height / down);
  return longest;
}

// The label with a line break in place of each space before a word that would take its line
// past the width; a word longer than the width has a line of its own. The label's own line
// breaks stay.
std::string Wrapped(std::string_view label, double width, const Font& font,
                    const TextPainter& text) {
  std::string wrapped;
  std::string line;
  bool lineStarted = false;
  std::size_t wordStart = 0;
  for (std::size_t at = 0; at <= label.size(); ++at) {
    if (at < label.size() && label[at] != ' ' && label[at] != '\n') continue;
    const std::string_view word = label.substr(wordStart, at - wordStart);
    wordStart = at + 1;
    if (!lineStarted) {
      line = word;
      lineStarted = true;
    } else if (std::string longer = line + ' ' + std::string(word);
               text.Measure(longer, font).Width <= width) {
      line = std::move(longer);
    } else {
      wrapped += line + '\n';
      line = word;
    }
    if (at == label.size() || label[at] == '\n') {
      wrapped += line;
      if (at < label.size()) wrapped += '\n';
      lineStarted = false;
    }
  }
  return wrapped;
}

// The text font, or a smaller one down to the smallest size when the label does not fit its
// room; with the label as laid out in it and its size unturned.
FittedLabel FitLabel(std::string_view label, const LabelFit& fit, const TextPainter& text,
                     const PlotTheme& theme) {
  FittedLabel fitted{std::string(), theme.TextFont, {}};
  Font& font = fitted.LabelFont;
  const auto layOut = [&] {
    fitted.Text =
        fit.Wrap ? Wrapped(label, LineRoom(fit.Room, fit.Angle), font, text) : std::string(label);
    fitted.LabelSize = text.Measure(fitted.Text, font);
  };
  layOut();
  if (fit.Smallest <= 0.0) return fitted;
  const auto scale = [&] {
    const Size shown = Turned(fitted.LabelSize, fit.Angle);
    return std::min(fit.Room.Width / shown.Width, fit.Room.Height / shown.Height);
  };
  // Pango measures in whole pixels: the size in proportion to the room may still be a pixel too
  // large, so each round takes at least half a pixel off. A wrapped label takes no more, since
  // its lines hold more words at a smaller size: it may fit on fewer lines well above the
  // proportional size.
  while (scale() < 1.0 && font.Size > fit.Smallest) {
    const double smaller = font.Size - 0.5;
    font.Size = std::max(fit.Smallest, fit.Wrap ? smaller : std::min(smaller, font.Size * scale()));
    layOut();
  }
  return fitted;
}

}  // namespace

std::optional<LineLabel> PlotLabels::OfLine(const plot::LineAnnotation& annotation,
                                            const PlotLayout& layout, const AxisLayout& x,
                                            const AxisLayout& y, const TextPainter& text,
                                            const PlotTheme& theme) {
  if (annotation.Text().empty()) return std::nullopt;
  const Rect& area = layout.PlotArea;
  const bool vertical = annotation.Type() == plot::LineAnnotationType::Vertical;
  const double at = vertical ? x.Scale.ToScreen(annotation.X()) : y.Scale.ToScreen(annotation.Y());
  // A line outside the plot area is clipped away; a text beside it would mark nothing in view.
  const double start = vertical ? area.Left() : area.Top();
  const double end = vertical ? area.Right() : area.Bottom();
  if (!std::isfinite(at) || at < start || at > end) return std::nullopt;
  // Along the line means reading upwards on a vertical line; the text sits beside the line,
  // at its far end.
  const double angle = (vertical ? -90.0 : 0.0) + annotation.TextRotation();
  const double gap = annotation.StrokeThickness() / 2.0 + 2.0;
  const double pad = theme.Padding / 2.0;
  const double along = (vertical ? area.Height : area.Width) - 2.0 * pad;
  // Between the line and the plot's edge: before it is left of a vertical line and above a
  // horizontal one.
  const double before = at - gap - start;
  const double after = end - at - gap;
  const auto fitBeside = [&](double across) {
    return FitLabel(annotation.Text(),
                    {vertical ? Size{across, along} : Size{along, across}, angle,
                     annotation.MinimumTextFontSize(), true},
                    text, theme);
  };
  const auto acrossOf = [&](const FittedLabel& fitted) {
    const Size shown = Turned(fitted.LabelSize, angle);
    return vertical ? shown.Width : shown.Height;
  };
  // Left of the line or above it, unless only the other side holds the text or holds it larger.
  FittedLabel fitted = fitBeside(before);
  double side = -1.0;
  const bool held = acrossOf(fitted) <= before;
  if (after > before && (!held || fitted.LabelFont.Size < theme.TextFont.Size)) {
    FittedLabel other = fitBeside(after);
    if (!held || other.LabelFont.Size > fitted.LabelFont.Size) {
      fitted = std::move(other);
      side = 1.0;
    }
  }
  const Size shown = Turned(fitted.LabelSize, angle);
  const double offset = side * (gap + acrossOf(fitted) / 2.0);
  const Point centre = vertical ? Point{at + offset, area.Top() + pad + shown.Height / 2.0}
                                : Point{area.Right() - pad - shown.Width / 2.0, at + offset};
  const TextPlacement placement{centre, AlignX::Center, AlignY::Middle, angle};
  return LineLabel{
      {std::move(fitted.Text), placement, TextPainter::BoundsOf(fitted.LabelSize, placement)},
      fitted.LabelFont};
}

Rect PlotLabels::BoxOf(const plot::RectangleAnnotation& annotation, const PlotLayout& layout,
                       const AxisLayout& x, const AxisLayout& y) {
  const Rect& area = layout.PlotArea;
  // Unset bounds reach the edges of the plot area.
  const double left =
      annotation.MinimumX() ? x.Scale.ToScreen(*annotation.MinimumX()) : area.Left();
  const double right =
      annotation.MaximumX() ? x.Scale.ToScreen(*annotation.MaximumX()) : area.Right();
  const double bottom =
      annotation.MinimumY() ? y.Scale.ToScreen(*annotation.MinimumY()) : area.Bottom();
  const double top = annotation.MaximumY() ? y.Scale.ToScreen(*annotation.MaximumY()) : area.Top();
  return ui::Intersection(Normalised(left, top, right, bottom), area).value_or(Rect{});
}

std::optional<PlacedText> PlotLabels::OfRectangle(const plot::RectangleAnnotation& annotation,
                                                  const PlotLayout& layout, const AxisLayout& x,
                                                  const AxisLayout& y, const TextPainter& text,
                                                  const PlotTheme& theme) {
  if (annotation.Text().empty()) return std::nullopt;
  const Rect shown = BoxOf(annotation, layout, x, y);
  if (shown.Width <= 0.0 || shown.Height <= 0.0) return std::nullopt;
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
  const Size size = text.Measure(annotation.Text(), theme.TextFont);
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
    const std::string label = core::Format(series.LabelFormatString(), {value});
    // A label in the middle has its segment for room, in height too; the others stand beside
    // the segment, which bounds only their width.
    const bool middle = series.LabelPlacement() == plot::LabelPlacement::Middle;
    const Size room{column.Width - 2.0 * theme.ColumnLabelInset,
                    middle ? column.Height : std::numeric_limits<double>::infinity()};
    FittedLabel fitted =
        FitLabel(label, {room, 0.0, series.MinimumLabelFontSize(), false}, text, theme);
    // One that its segment cannot hold even at the smallest size would run into its neighbours
    // or past the plot's edge, and is left out; a zero share has no room at all.
    if (middle &&
        (fitted.LabelSize.Width > column.Width || fitted.LabelSize.Height > column.Height)) {
      continue;
    }
    labels.push_back(
        {{std::move(fitted.Text), placement, TextPainter::BoundsOf(fitted.LabelSize, placement)},
         fitted.LabelFont,
         column});
  }
  return labels;
}

std::vector<LineLabel> PlotLabels::LineTexts(const plot::PlotModel& model, const PlotLayout& layout,
                                             const TextPainter& text, const PlotTheme& theme) {
  std::vector<LineLabel> labels;
  for (const auto& annotation : model.Annotations()) {
    const auto* line = dynamic_cast<const plot::LineAnnotation*>(annotation.get());
    const AxisLayout* x = layout.Find(annotation->XAxis());
    const AxisLayout* y = layout.Find(annotation->YAxis());
    if (!line || !x || !y) continue;
    if (auto label = OfLine(*line, layout, *x, *y, text, theme)) {
      labels.push_back(std::move(*label));
    }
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
