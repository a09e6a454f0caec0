/*
 * Builds two ready-made plot models for the layout and drawing tests, with data computed from
 * formulas so that it is the same on each run. A chart's constructor adds the axes, the series
 * with their points or items and, where it has them, the annotations and legend settings, and
 * invalidates the model last. The structs keep their own pointers to the axes and series handed to
 * the model, so a test can find their layout or alter them afterwards.
 */
#pragma once

#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Color.h"
#include "platform/plot/CategoryAxis.h"
#include "platform/plot/ColumnSeries.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/plot/LineAnnotation.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "platform/plot/PlotModel.h"
#include "platform/plot/RectangleAnnotation.h"

namespace platform::render::testing {

// A week of hourly values over a date axis: two series on a left scale, one on a right scale
// with two translucent bands, a gap, a date marker, an outside legend and axis titles.
struct DualAxisChart {
  plot::PlotModel Model;
  std::shared_ptr<plot::DateTimeAxis> Dates = std::make_shared<plot::DateTimeAxis>();
  std::shared_ptr<plot::LinearAxis> Left = std::make_shared<plot::LinearAxis>();
  std::shared_ptr<plot::LinearAxis> Right = std::make_shared<plot::LinearAxis>();
  std::shared_ptr<plot::LineSeries> First = std::make_shared<plot::LineSeries>();
  std::shared_ptr<plot::LineSeries> Scaled = std::make_shared<plot::LineSeries>();
  std::shared_ptr<plot::RectangleAnnotation> Band = std::make_shared<plot::RectangleAnnotation>();
  std::shared_ptr<plot::LineAnnotation> Marker = std::make_shared<plot::LineAnnotation>();

  // Initialised here, so it already has its value when the constructor body places the points and
  // the marker. One unit on this scale is one day.
  double Start = plot::DateTimeAxis::ToDouble(core::DateTime(2024, 3, 1));

  DualAxisChart() {
    Dates->SetAngle(30);
    Dates->SetIntervalType(plot::DateTimeIntervalType::Days);
    Dates->SetMinorIntervalType(plot::DateTimeIntervalType::Hours);
    Dates->SetMajorGridlineStyle(plot::LineStyle::Solid);
    Dates->SetMinorGridlineStyle(plot::LineStyle::Dot);
    Dates->SetTitle("Date");
    Left->SetKey("left");
    Left->SetTitle("Level");
    Left->SetMinimum(0);
    Left->SetAbsoluteMinimum(0);
    Left->SetMaximum(60);
    // The series on this axis runs between 30 - 20 and 30 + 20, so its curve stays clear of both
    // ends.
    Left->SetAbsoluteMaximum(60);
    Left->SetMajorGridlineStyle(plot::LineStyle::Solid);
    Right->SetKey("right");
    Right->SetPosition(plot::AxisPosition::Right);
    Right->SetMinimum(0);
    Right->SetMaximum(12);
    Model.Axes().Add(Left);
    Model.Axes().Add(Right);
    Model.Axes().Add(Dates);

    First->SetTitle("Hourly");
    First->SetColor(core::Color::FromRgb(255, 0, 0));
    First->SetYAxisKey("left");
    Scaled->SetTitle("Scaled");
    Scaled->SetColor(core::Color::FromRgb(0, 0, 255));
    Scaled->SetYAxisKey("right");
    // Both ends are included: 169 points, the last one seven days after Start.
    for (int hour = 0; hour <= 7 * 24; ++hour) {
      const double x = Start + hour / 24.0;
      // Hours 60 to 69 hold NaN, which makes the gap in this series from 2.5 to 2.875 days after
      // Start; the other series has values throughout.
      const double y = (hour >= 60 && hour < 70) ? std::numeric_limits<double>::quiet_NaN()
                                                 : 30 + 20 * std::sin(hour / 10.0);
      First->Points().push_back({x, y});
      Scaled->Points().push_back({x, 6 + 3 * std::cos(hour / 15.0)});
    }
    Model.Series().Add(First);
    Model.Series().Add(Scaled);

    Band->SetYAxisKey("right");
    // The lower edge lies just under the lowest value the scaled series can take, 6 - 3 = 3, so
    // that curve dips into the band.
    Band->SetMinimumY(2.85);
    Band->SetMaximumY(3.5);
    Band->SetFill(core::Color::FromArgb(127, 255, 200, 0));
    Band->SetText("Band");
    Band->SetLayer(plot::AnnotationLayer::BelowAxes);
    Model.Annotations().Add(Band);

    // Three and a half days after 1 March is noon on 4 March, the moment named in the marker's
    // text.
    Marker->SetX(Start + 3.5);
    Marker->SetColor(core::Color::FromRgb(70, 0, 255));
    Marker->SetStrokeThickness(4);
    Marker->SetText("2024-03-04 12:00 event");
    Marker->SetTextRotation(180);
    Model.Annotations().Add(Marker);

    Model.Legend().Title = "Legend";
    Model.Legend().Orientation = plot::LegendOrientation::Horizontal;
    Model.Legend().Placement = plot::LegendPlacement::Outside;
    Model.Legend().Position = plot::LegendPosition::TopRight;
    Model.Legend().Background = core::Color::FromArgb(200, 240, 240, 240);
    Model.Legend().BorderColor = core::Color::FromRgb(40, 40, 40);
    Model.Invalidate(true);
  }
};

// Five stacked segments per category on a percent scale with labels in the middle.
struct StackedColumnChart {
  plot::PlotModel Model;
  std::shared_ptr<plot::CategoryAxis> Categories = std::make_shared<plot::CategoryAxis>();
  std::shared_ptr<plot::LinearAxis> Percent = std::make_shared<plot::LinearAxis>();
  std::shared_ptr<plot::ColumnSeries> Columns[5];

  // The count is the number of categories; with 0 the axes and the five series are still there but
  // hold no labels or items.
  explicit StackedColumnChart(int count = 4) {
    Categories->SetAngle(30);
    Categories->SetGapWidth(0.5);
    Percent->SetKey("percent");
    Percent->SetMinimum(0);
    Percent->SetMaximum(100);
    Percent->SetMajorGridlineStyle(plot::LineStyle::Solid);
    // The cast cuts off the fraction, so 20.0 becomes 20% and 12.5 would become 12%.
    Percent->SetLabelFormatter([](double value) { return std::to_string(int(value)) + "%"; });
    Model.Axes().Add(Percent);
    Model.Axes().Add(Categories);
    const core::Color fills[5] = {
        core::Color::FromRgb(11, 36, 251), core::Color::FromRgb(15, 127, 18),
        core::Color::FromRgb(255, 253, 56), core::Color::FromRgb(253, 164, 40),
        core::Color::FromRgb(252, 13, 27)};
    for (int n = 0; n < 5; ++n) {
      // The reference is to the array's own slot, so the struct and the model end up with the same
      // series.
      auto& column = Columns[n] = std::make_shared<plot::ColumnSeries>();
      column->SetTitle("Share " + std::to_string(n + 1));
      column->SetFillColor(fills[n]);
      column->SetIsStacked(true);
      column->SetYAxisKey("percent");
      column->SetLabelPlacement(plot::LabelPlacement::Middle);
      column->SetLabelFormatString("{0:0}%");
      column->SetTextColor(core::Color::FromRgb(255, 255, 255));
      Model.Series().Add(column);
    }
    for (int index = 0; index < count; ++index) {
      Categories->Labels().push_back("Day " + std::to_string(index + 1));
      // Five segments of 20 reach exactly 100, the top of the axis. The index ties an item to the
      // label pushed just before it.
      for (int n = 0; n < 5; ++n) Columns[n]->Items().push_back({20.0, index});
    }
    Model.Invalidate(true);
  }
};

}  // namespace platform::render::testing
