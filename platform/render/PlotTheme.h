#pragma once

#include "platform/core/Color.h"
#include "platform/render/Font.h"

namespace platform::render {

// The library's own look: what a plot model leaves at its defaults is drawn with these.
struct PlotTheme {
  Font TextFont;
  core::Color TextColor = core::Color::FromRgb(0, 0, 0);
  core::Color AxisColor = core::Color::FromRgb(0, 0, 0);
  core::Color MajorGridColor = core::Color::FromRgb(211, 211, 211);
  core::Color MinorGridColor = core::Color::FromRgb(230, 230, 230);
  core::Color LineColor = core::Color::FromRgb(0, 0, 0);
  core::Color ColumnColor = core::Color::FromRgb(70, 130, 180);
  core::Color RectangleFill = core::Color::FromArgb(64, 173, 216, 230);

  double Padding = 8.0;
  double MajorTickLength = 5.0;
  double MinorTickLength = 3.0;
  double LabelGap = 3.0;
  double TitleGap = 4.0;
  // Between axes stacked on one side of the plot area.
  double AxisGap = 8.0;
  double GridThickness = 1.0;
  double LegendPadding = 6.0;
  double LegendSymbolWidth = 20.0;
  double LegendItemGap = 12.0;
  // Round annotation texts where the model leaves its backgrounds unset, and the outline's
  // stroke width.
  core::Color TextHaloColor = core::Color::FromRgb(255, 255, 255);
  double TextHaloWidth = 4.0;
  // Kept free on either side of a value label drawn smaller to fit its column.
  double ColumnLabelInset = 2.0;
  // Long polylines are stroked in pieces of this many segments; Cairo slows down on long paths.
  int StrokeChunk = 32;
};

}  // namespace platform::render
