/*
 * Builds the line series for the charts in one place: the axis-bound variant starts from the plain
 * one, so title, colour and thickness are set once, and adds the axis key and marker settings.
 */
#include "charts/ChartSeriesFactory.h"

#include <utility>

namespace velkaro {

namespace plot = platform::plot;

std::shared_ptr<plot::LineSeries> ChartSeriesFactory::Create(std::string title,
                                                             platform::core::Color color,
                                                             double strokeThickness) {
  auto series = std::make_shared<plot::LineSeries>();
  series->SetTitle(std::move(title));
  series->SetColor(color);
  series->SetStrokeThickness(strokeThickness);
  return series;
}

std::shared_ptr<plot::LineSeries> ChartSeriesFactory::CreateOnAxis(std::string title,
                                                                   platform::core::Color color,
                                                                   std::string axisKey,
                                                                   double strokeThickness,
                                                                   double markerSize) {
  auto series = Create(std::move(title), color, strokeThickness);
  // The key must name a vertical axis of the model that will hold the series; the builders pass
  // the same constant to both.
  series->SetYAxisKey(std::move(axisKey));
  series->SetMarkerSize(markerSize);
  // The tracker then stops at the recorded points, not at values in between that no record holds.
  series->SetCanTrackerInterpolatePoints(false);
  return series;
}

}  // namespace velkaro
