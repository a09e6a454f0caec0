#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/plot/AxisTicks.h"
#include "platform/plot/ColumnStacking.h"
#include "platform/plot/PlotModel.h"
#include "platform/render/AxisScale.h"
#include "platform/render/Geometry.h"
#include "platform/render/PlotTheme.h"
#include "platform/render/TextPainter.h"

namespace platform::render {

struct PlacedText {
  std::string Text;
  TextPlacement Placement;
  Rect Bounds;
};

struct AxisLayout {
  const plot::Axis* Axis = nullptr;
  AxisScale Scale;
  plot::AxisTicks Ticks;
  // The axis line: x of a vertical axis, y of a horizontal one.
  double Line = 0.0;
  std::vector<PlacedText> Labels;
  std::optional<PlacedText> Title;
};

struct LegendEntryLayout {
  const plot::Series* Series = nullptr;
  Rect Symbol;
  PlacedText Label;
};

struct LegendLayout {
  Rect Bounds;
  std::optional<PlacedText> Title;
  std::vector<LegendEntryLayout> Entries;
};

// Where everything of a model goes within a rectangle: the plot area inside margins made for
// the axes' ticks, labels and titles and for a legend outside the plot area.
struct PlotLayout {
  Rect Bounds;
  Rect PlotArea;
  std::vector<AxisLayout> Axes;
  std::optional<LegendLayout> Legend;

  // The layout of one of the model's axes; null for an axis that is not in the model.
  const AxisLayout* Find(const plot::Axis* axis) const;
  // The segments of the model's column series whose axes are laid out, stacked together.
  std::vector<plot::ColumnBar> StackedColumns(const plot::PlotModel& model) const;

  // Lays the model out as of its last update.
  static PlotLayout Compute(const plot::PlotModel& model, Rect bounds, const TextPainter& text,
                            const PlotTheme& theme);
};

}  // namespace platform::render
