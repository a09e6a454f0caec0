#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/plot/LineSeries.h"

namespace velkaro {

// Line series of the charts.
class ChartSeriesFactory {
 public:
  // Sets these three only; everything else stays at the library's defaults.
  static std::shared_ptr<platform::plot::LineSeries> Create(std::string title,
                                                            platform::core::Color color,
                                                            double strokeThickness);
  // Drawn on the vertical axis with that key, with the marker size given and no tracker
  // interpolation between the points.
  static std::shared_ptr<platform::plot::LineSeries> CreateOnAxis(std::string title,
                                                                  platform::core::Color color,
                                                                  std::string axisKey,
                                                                  double strokeThickness = 2,
                                                                  double markerSize = 3);
};

}  // namespace velkaro
