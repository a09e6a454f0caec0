#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/plot/Annotation.h"
#include "platform/plot/Axis.h"
#include "platform/plot/ElementCollection.h"
#include "platform/plot/LegendSettings.h"
#include "platform/plot/Series.h"

namespace platform::plot {

struct PlotInvalidatedArgs {
  bool UpdateData = false;
};

// The content of one chart: axes, series and annotations with the legend and background
// settings. A model is used on the main thread only; it keeps no locks.
class PlotModel {
 public:
  PlotModel();
  PlotModel(const PlotModel&) = delete;
  PlotModel& operator=(const PlotModel&) = delete;
  ~PlotModel();

  ElementCollection<Axis>& Axes() { return axes_; }
  const ElementCollection<Axis>& Axes() const { return axes_; }
  ElementCollection<plot::Series>& Series() { return series_; }
  const ElementCollection<plot::Series>& Series() const { return series_; }
  ElementCollection<Annotation>& Annotations() { return annotations_; }
  const ElementCollection<Annotation>& Annotations() const { return annotations_; }

  // Behind everything; white unless set.
  core::Color Background() const { return background_; }
  void SetBackground(core::Color value) { background_ = value; }
  // Behind the plot area only; the default colour leaves it as the background.
  core::Color PlotAreaBackground() const { return plotAreaBackground_; }
  void SetPlotAreaBackground(core::Color value) { plotAreaBackground_ = value; }

  LegendSettings& Legend() { return legend_; }
  const LegendSettings& Legend() const { return legend_; }

  // The first horizontal and the first vertical axis, as found by the last update; elements
  // without an axis key use them. Null before the first update or without such an axis.
  const Axis* DefaultXAxis() const { return defaultXAxis_; }
  const Axis* DefaultYAxis() const { return defaultYAxis_; }

  // Finds every element's axes and works out the axes' actual ranges; with updateData it first
  // takes the data ranges from the series again. Throws PlotError for a model that cannot be
  // drawn: a duplicate or unknown axis key, a missing axis, columns without a category axis, an
  // empty axis range.
  void Update(bool updateData);
  // Update, then ask the views showing the model to repaint.
  void Invalidate(bool updateData);
  // Raised by Invalidate after a successful update; plot views repaint on it.
  core::Event<PlotInvalidatedArgs>& Invalidated() { return invalidated_; }

 private:
  void ResolveAxes();
  void UpdateDataRanges();
  Axis* VerticalAxisFor(const std::string& key) const;

  ElementCollection<Axis> axes_{*this};
  ElementCollection<plot::Series> series_{*this};
  ElementCollection<Annotation> annotations_{*this};
  core::Color background_ = core::Color::FromRgb(255, 255, 255);
  core::Color plotAreaBackground_ = core::Color::Default();
  LegendSettings legend_;
  Axis* defaultXAxis_ = nullptr;
  Axis* defaultYAxis_ = nullptr;
  core::Event<PlotInvalidatedArgs> invalidated_;
};

}  // namespace platform::plot
