#pragma once

#include <boost/describe/enum.hpp>
#include <string>

#include "platform/plot/Axis.h"
#include "platform/plot/PlotElement.h"

namespace platform::plot {

// BelowAxes draws before the grid lines and series, AboveSeries after them.
enum class AnnotationLayer { BelowAxes, AboveSeries };
BOOST_DESCRIBE_ENUM(AnnotationLayer, BelowAxes, AboveSeries)

// Base of the annotation kinds; axes are found as for series.
class Annotation : public PlotElement {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }
  AnnotationLayer Layer() const { return layer_; }
  void SetLayer(AnnotationLayer value) { layer_ = value; }
  const std::string& YAxisKey() const { return yAxisKey_; }
  void SetYAxisKey(std::string value) { yAxisKey_ = std::move(value); }

  // The axes found by the model's last update; null before.
  const Axis* XAxis() const { return xAxis_; }
  const Axis* YAxis() const { return yAxis_; }

 protected:
  Annotation() = default;

 private:
  friend class PlotModel;

  std::string text_;
  AnnotationLayer layer_ = AnnotationLayer::AboveSeries;
  std::string yAxisKey_;
  Axis* xAxis_ = nullptr;
  Axis* yAxis_ = nullptr;
};

}  // namespace platform::plot
