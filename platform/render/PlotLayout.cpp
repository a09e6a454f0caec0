/*
 * Works out where the axes, tick labels, titles, legend and plot area of a model go within a
 * rectangle, without drawing anything. Compute sets aside a strip for an outside legend, then runs
 * LayOutAxes over a trial plot area until the margins the axes ask for equal the margins they were
 * given, because tick choice depends on axis length and margins depend on the tick labels. Legends
 * are measured at the origin and moved into place once the plot area is settled. The resulting
 * layout holds plain pointers to the model's axes and series, so the model must outlive it.
 */
#include "platform/render/PlotLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/plot/ColumnSeries.h"

namespace platform::render {
namespace {

using plot::Axis;
using plot::AxisPosition;

// Room taken from each side of the area to leave the plot area. Equality is exact, which is how
// Compute sees that a pass asked for just the margins it was laid out with.
struct Margins {
  double Left = 0.0;
  double Top = 0.0;
  double Right = 0.0;
  double Bottom = 0.0;

  bool operator==(const Margins&) const = default;
};

// Aligns a label so that it grows away from its axis line: on the left axis the text ends at the
// anchor, on the right it starts there. The axis angle is negated because a negative placement
// angle turns text to read upwards on screen.
TextPlacement LabelPlacementOf(const Axis& axis, Point anchor) {
  TextPlacement placement{anchor, AlignX::Left, AlignY::Middle, -axis.Angle()};
  switch (axis.Position()) {
    case AxisPosition::Left:
      placement.HorizontalAlign = AlignX::Right;
      break;
    case AxisPosition::Right:
      placement.HorizontalAlign = AlignX::Left;
      break;
    case AxisPosition::Bottom:
      placement.VerticalAlign = AlignY::Top;
      // Turned labels end at their tick, so they hang below the axis.
      placement.HorizontalAlign = axis.Angle() > 0.0   ? AlignX::Right
                                  : axis.Angle() < 0.0 ? AlignX::Left
                                                       : AlignX::Center;
      break;
  }
  return placement;
}

// How far apart labels must be along the axis not to run into each other.
double MinimumSpacing(const Axis& axis, const TextPainter& text, const Font& font) {
  const double middle = (axis.ActualMinimum() + axis.ActualMaximum()) / 2.0;
  Size sample;
  for (const double value : {axis.ActualMinimum(), middle, axis.ActualMaximum()}) {
    const Size size = text.Measure(axis.FormatLabel(value), font);
    sample.Width = std::max(sample.Width, size.Width);
    sample.Height = std::max(sample.Height, size.Height);
  }
  if (!axis.IsHorizontal()) return 2.0 * sample.Height;
  const double angle = std::abs(axis.Angle()) * std::numbers::pi / 180.0;
  const double upright = sample.Width + sample.Height;
  // Also keeps the division below away from zero for labels that are level or nearly so.
  if (std::sin(angle) < 1e-3) return upright;
  // Turned labels lie side by side like slats; they need their height across the slant.
  return std::min(upright, 1.2 * sample.Height / std::sin(angle));
}

// Vertical space between legend rows, and between the legend's title and its first row.
constexpr double RowGap = 4.0;

// Lays the legend out with its box at the origin; MoveLegend shifts it later. The maximum width
// applies to the content without padding, and only horizontal legends wrap by it. A title or a
// single entry wider than that still gets its full width, so the box can come out wider than
// asked.
LegendLayout MeasureLegend(const plot::PlotModel& model, double maximumWidth,
                           const TextPainter& text, const PlotTheme& theme) {
  LegendLayout legend;
  const plot::LegendSettings& settings = model.Legend();
  const double pad = theme.LegendPadding;
  double y = pad;
  double contentWidth = 0.0;
  if (!settings.Title.empty()) {
    Font titleFont = theme.TextFont;
    titleFont.Bold = true;
    const Size size = text.Measure(settings.Title, titleFont);
    const TextPlacement placement{{pad, y}, AlignX::Left, AlignY::Top, 0.0};
    legend.Title = PlacedText{settings.Title, placement, TextPainter::BoundsOf(size, placement)};
    contentWidth = size.Width;
    y += size.Height + RowGap;
  }

  const bool horizontal = settings.Orientation == plot::LegendOrientation::Horizontal;
  const double symbolGap = 4.0;
  double x = 0.0;
  double rowHeight = 0.0;
  bool rowEmpty = true;
  for (const auto& series : model.Series()) {
    if (series->Title().empty()) continue;
    const Size size = text.Measure(series->Title(), theme.TextFont);
    const double width = theme.LegendSymbolWidth + symbolGap + size.Width;
    // A vertical legend starts a new row for each entry after the first. In a horizontal one with
    // a maximum of 200, a gap of 10 and entries 90 wide, the second ends at 190 and stays, while
    // the third would end at 290 and wraps. An entry that opens a row is not wrapped, or it would
    // leave an empty row behind.
    const bool wrap = !rowEmpty && (!horizontal || x + theme.LegendItemGap + width > maximumWidth);
    if (wrap) {
      y += rowHeight + RowGap;
      x = 0.0;
      rowHeight = 0.0;
      rowEmpty = true;
    }
    if (!rowEmpty) x += theme.LegendItemGap;
    const double height = size.Height;
    // The symbol is at most 12 high and centred on its label: beside a label 20 high it starts 4
    // below the label's top.
    const double symbolHeight = std::min(height, 12.0);
    LegendEntryLayout entry;
    entry.Series = series.get();
    entry.Symbol = {pad + x, y + (height - symbolHeight) / 2.0, theme.LegendSymbolWidth,
                    symbolHeight};
    const TextPlacement placement{
        {pad + x + theme.LegendSymbolWidth + symbolGap, y}, AlignX::Left, AlignY::Top, 0.0};
    entry.Label = PlacedText{series->Title(), placement, TextPainter::BoundsOf(size, placement)};
    legend.Entries.push_back(std::move(entry));
    x += width;
    rowHeight = std::max(rowHeight, height);
    rowEmpty = false;
    contentWidth = std::max(contentWidth, x);
  }
  // The loop adds a row's height only when the next row begins, so the last row is added here.
  y += rowHeight;
  legend.Bounds = {0.0, 0.0, contentWidth + 2.0 * pad, y + pad};
  return legend;
}

// Anchor and bounds must move together, since the text is drawn from one and its extent is read
// from the other.
void MoveText(PlacedText& text, double dx, double dy) {
  text.Placement.Anchor.X += dx;
  text.Placement.Anchor.Y += dy;
  text.Bounds.X += dx;
  text.Bounds.Y += dy;
}

void MoveLegend(LegendLayout& legend, double dx, double dy) {
  legend.Bounds.X += dx;
  legend.Bounds.Y += dy;
  if (legend.Title) MoveText(*legend.Title, dx, dy);
  for (LegendEntryLayout& entry : legend.Entries) {
    entry.Symbol.X += dx;
    entry.Symbol.Y += dy;
    MoveText(entry.Label, dx, dy);
  }
}

// Must agree with MeasureLegend, which skips series without a title: with no legend title and no
// titled series there would be only an empty box.
bool HasLegend(const plot::PlotModel& model) {
  if (!model.Legend().Title.empty()) return true;
  return std::any_of(model.Series().begin(), model.Series().end(),
                     [](const auto& series) { return !series->Title().empty(); });
}

bool IsTop(plot::LegendPosition position) {
  return position == plot::LegendPosition::TopLeft || position == plot::LegendPosition::TopCenter ||
         position == plot::LegendPosition::TopRight;
}

// The left edge for a legend of that width. The padding counts only towards a side edge; a centred
// legend ignores it.
double AlignedX(plot::LegendPosition position, const Rect& within, double width, double pad) {
  switch (position) {
    case plot::LegendPosition::TopLeft:
    case plot::LegendPosition::BottomLeft:
      return within.Left() + pad;
    case plot::LegendPosition::TopCenter:
    case plot::LegendPosition::BottomCenter:
      return within.Center().X - width / 2.0;
    case plot::LegendPosition::TopRight:
    case plot::LegendPosition::BottomRight:
      break;
  }
  return within.Right() - width - pad;
}

// The axes as laid out for one trial plot area, and the margins they turned out to need.
struct AxesPass {
  std::vector<AxisLayout> Axes;
  Margins Needed;
};

// One trial pass: places the axes around the given plot area and reports the margins they need.
// Axes on the same side stack outwards in model order, each starting where the one before it ended
// plus a gap.
AxesPass LayOutAxes(const plot::PlotModel& model, const Rect& area, const Rect& plotArea,
                    const Margins& margins, const TextPainter& text, const PlotTheme& theme) {
  AxesPass pass;
  double offsetLeft = 0.0;
  double offsetRight = 0.0;
  double offsetBottom = 0.0;
  // The extremes start at the area's own edges, so labels that stay inside it add nothing to the
  // needed margins.
  double labelsLeft = area.Left();
  double labelsRight = area.Right();
  double labelsTop = area.Top();
  double labelsBottom = area.Bottom();
  for (const auto& axisPointer : model.Axes()) {
    const Axis& axis = *axisPointer;
    AxisLayout layout;
    layout.Axis = &axis;
    const bool horizontal = axis.IsHorizontal();
    const double length = horizontal ? plotArea.Width : plotArea.Height;
    // A vertical scale runs from the bottom to the top of the plot area, because screen y grows
    // downwards while values grow upwards.
    layout.Scale = horizontal ? AxisScale(axis.ActualMinimum(), axis.ActualMaximum(),
                                          plotArea.Left(), plotArea.Right())
                              : AxisScale(axis.ActualMinimum(), axis.ActualMaximum(),
                                          plotArea.Bottom(), plotArea.Top());
    layout.Ticks = axis.Ticks(length, MinimumSpacing(axis, text, theme.TextFont));

    // A reference to the running offset of this axis's side, so that the addition at the end of
    // the loop pushes the next axis on that side further out.
    double& offset = axis.Position() == AxisPosition::Left    ? offsetLeft
                     : axis.Position() == AxisPosition::Right ? offsetRight
                                                              : offsetBottom;
    const double sign = axis.Position() == AxisPosition::Left ? -1.0 : 1.0;
    switch (axis.Position()) {
      case AxisPosition::Left:
        layout.Line = plotArea.Left() - offset;
        break;
      case AxisPosition::Right:
        layout.Line = plotArea.Right() + offset;
        break;
      case AxisPosition::Bottom:
        layout.Line = plotArea.Bottom() + offset;
        break;
    }
    const double labelStart = theme.MajorTickLength + theme.LabelGap;
    double extent = 0.0;
    for (const plot::TickLabel& label : layout.Ticks.Labels) {
      if (label.Text.empty()) continue;
      const double along = layout.Scale.ToScreen(label.Value);
      const Point anchor = horizontal ? Point{along, layout.Line + labelStart}
                                      : Point{layout.Line + sign * labelStart, along};
      const TextPlacement placement = LabelPlacementOf(axis, anchor);
      const Rect bounds =
          TextPainter::BoundsOf(text.Measure(label.Text, theme.TextFont), placement);
      layout.Labels.push_back(PlacedText{label.Text, placement, bounds});
      // How far the labels reach from their anchors away from the axis line; the widest or deepest
      // one decides where the title goes.
      extent =
          std::max(extent, horizontal                              ? bounds.Bottom() - anchor.Y
                           : axis.Position() == AxisPosition::Left ? anchor.X - bounds.Left()
                                                                   : bounds.Right() - anchor.X);
      labelsLeft = std::min(labelsLeft, bounds.Left());
      labelsRight = std::max(labelsRight, bounds.Right());
      labelsTop = std::min(labelsTop, bounds.Top());
      labelsBottom = std::max(labelsBottom, bounds.Bottom());
    }
    double thickness = labelStart + extent;
    if (!axis.Title().empty()) {
      const Size size = text.Measure(axis.Title(), theme.TextFont);
      // From the axis line to the centre of the title. The unturned height serves vertical axes
      // too, as a title turned by 90 degrees has its height across the axis.
      const double middle = thickness + theme.TitleGap + size.Height / 2.0;
      TextPlacement placement{{}, AlignX::Center, AlignY::Middle, horizontal ? 0.0 : -90.0};
      placement.Anchor = horizontal ? Point{plotArea.Center().X, layout.Line + middle}
                                    : Point{layout.Line + sign * middle, plotArea.Center().Y};
      layout.Title = PlacedText{axis.Title(), placement, TextPainter::BoundsOf(size, placement)};
      thickness += theme.TitleGap + size.Height;
    }
    offset += thickness + theme.AxisGap;
    pass.Axes.push_back(std::move(layout));
  }
  // Takes off the gap added after the outermost axis: two axes 40 and 30 thick with a gap of 10
  // give an offset of 80, of which 70 is used. A side without axes needs nothing.
  auto used = [&](double offset) { return offset > 0.0 ? offset - theme.AxisGap : 0.0; };
  // Labels sticking out of the area push the plot area in by as much.
  pass.Needed.Left = std::max(used(offsetLeft), margins.Left + area.Left() - labelsLeft);
  // The overhang is added to the margin already in force: labels 6 past the edge under a margin of
  // 40 ask for 46.
  pass.Needed.Right = std::max(used(offsetRight), margins.Right + labelsRight - area.Right());
  pass.Needed.Bottom = std::max(used(offsetBottom), margins.Bottom + labelsBottom - area.Bottom());
  pass.Needed.Top = std::max(0.0, margins.Top + area.Top() - labelsTop);
  return pass;
}

// Keeps at least one unit each way where the margins exceed the area: a width of 50 with margins
// of 30 and 40 gives 1, not -20.
Rect Inset(const Rect& area, const Margins& margins) {
  return {area.X + margins.Left, area.Y + margins.Top,
          std::max(1.0, area.Width - margins.Left - margins.Right),
          std::max(1.0, area.Height - margins.Top - margins.Bottom)};
}

}  // namespace

// Matches by address, not by content. The result points into Axes and holds only while that vector
// is left unchanged.
const AxisLayout* PlotLayout::Find(const plot::Axis* axis) const {
  if (!axis) return nullptr;
  for (const AxisLayout& layout : Axes) {
    if (layout.Axis == axis) return &layout;
  }
  return nullptr;
}

// Series lacking a laid-out axis are dropped before stacking, so they do not raise the segments of
// the others.
std::vector<plot::ColumnBar> PlotLayout::StackedColumns(const plot::PlotModel& model) const {
  std::vector<const plot::ColumnSeries*> columns;
  for (const auto& series : model.Series()) {
    const auto* column = dynamic_cast<const plot::ColumnSeries*>(series.get());
    if (column && Find(column->XAxis()) && Find(column->YAxis())) columns.push_back(column);
  }
  return plot::StackColumns(columns);
}

PlotLayout PlotLayout::Compute(const plot::PlotModel& model, Rect bounds, const TextPainter& text,
                               const PlotTheme& theme) {
  PlotLayout layout;
  layout.Bounds = bounds;
  const Rect inner{bounds.X + theme.Padding, bounds.Y + theme.Padding,
                   std::max(1.0, bounds.Width - 2.0 * theme.Padding),
                   std::max(1.0, bounds.Height - 2.0 * theme.Padding)};
  Rect area = inner;

  const plot::LegendSettings& settings = model.Legend();
  const bool legendOutside = settings.Placement == plot::LegendPlacement::Outside;
  std::optional<LegendLayout> legend;
  if (HasLegend(model) && legendOutside) {
    legend = MeasureLegend(model, inner.Width - 2.0 * theme.LegendPadding, text, theme);
    // An outside legend takes its height plus one padding from the area, but leaves the area at
    // least one unit high.
    const double reserved = std::min(area.Height - 1.0, legend->Bounds.Height + theme.Padding);
    if (IsTop(settings.Position)) area.Y += reserved;
    area.Height -= reserved;
  }

  Margins margins;
  AxesPass pass;
  // The first round has no margins and so finds what the axes need. The rounds are capped in case
  // new margins keep changing the ticks; even then the plot area and the axes come from the same
  // round and match each other.
  for (int round = 0; round < 4; ++round) {
    layout.PlotArea = Inset(area, margins);
    pass = LayOutAxes(model, area, layout.PlotArea, margins, text, theme);
    if (pass.Needed == margins) break;
    margins = pass.Needed;
  }
  layout.Axes = std::move(pass.Axes);

  if (HasLegend(model)) {
    if (legendOutside) {
      const double y =
          IsTop(settings.Position) ? inner.Top() : inner.Bottom() - legend->Bounds.Height;
      // Lines the legend up with the plot area rather than the whole picture, then keeps it within
      // the padded bounds. The inner maximum keeps the upper limit from falling below the lower
      // one when the legend is wider than the bounds, which std::clamp does not allow; such a
      // legend starts at the left edge.
      const double x =
          std::clamp(AlignedX(settings.Position, layout.PlotArea, legend->Bounds.Width, 0.0),
                     inner.Left(), std::max(inner.Left(), inner.Right() - legend->Bounds.Width));
      MoveLegend(*legend, x, y);
    } else {
      // An inside legend takes no margin, so it is measured once the plot area is final. Two of
      // the four paddings lie within its box and two between the box and the plot area's sides.
      legend = MeasureLegend(model, layout.PlotArea.Width - 4.0 * theme.LegendPadding, text, theme);
      const double pad = theme.LegendPadding;
      const double x = AlignedX(settings.Position, layout.PlotArea, legend->Bounds.Width, pad);
      const double y = IsTop(settings.Position)
                           ? layout.PlotArea.Top() + pad
                           : layout.PlotArea.Bottom() - pad - legend->Bounds.Height;
      MoveLegend(*legend, x, y);
    }
    layout.Legend = std::move(legend);
  }
  return layout;
}

}  // namespace platform::render
