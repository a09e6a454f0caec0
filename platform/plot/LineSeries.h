#pragma once

#include <boost/describe/enum.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/plot/DataPoint.h"
#include "platform/plot/Series.h"

namespace platform::plot {

enum class MarkerType { None, Circle, Square, Triangle };
BOOST_DESCRIBE_ENUM(MarkerType, None, Circle, Square, Triangle)

// A polyline through its points in list order; a point whose Y is NaN leaves a gap.
class LineSeries final : public Series {
 public:
  // The default colour draws in the library's own line colour.
  core::Color Color() const { return color_; }
  void SetColor(core::Color value) { color_ = value; }
  double StrokeThickness() const { return strokeThickness_; }
  void SetStrokeThickness(double value) { strokeThickness_ = value; }
  double MarkerSize() const { return markerSize_; }
  void SetMarkerSize(double value) { markerSize_ = value; }
  plot::MarkerType MarkerType() const { return markerType_; }
  void SetMarkerType(plot::MarkerType value) { markerType_ = value; }
  // Whether a tracker may show values between the points.
  bool CanTrackerInterpolatePoints() const { return canTrackerInterpolatePoints_; }
  void SetCanTrackerInterpolatePoints(bool value) { canTrackerInterpolatePoints_ = value; }

  std::vector<DataPoint>& Points() { return points_; }
  const std::vector<DataPoint>& Points() const { return points_; }

 private:
  core::Color color_ = core::Color::Default();
  double strokeThickness_ = 2.0;
  double markerSize_ = 3.0;
  plot::MarkerType markerType_ = plot::MarkerType::None;
  bool canTrackerInterpolatePoints_ = true;
  std::vector<DataPoint> points_;
};

}  // namespace platform::plot
