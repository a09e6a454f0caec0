#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "charts/TwoSourceMarkerChartBuilderBase.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "server/records/TimePoint.h"

namespace velkaro {

// Two temperature series in degrees Celsius, or Fahrenheit when the user chose it, over an
// hourly date axis, with date markers.
class TemperatureChartBuilder final : public TwoSourceMarkerChartBuilderBase {
 public:
  // The user's choice in the persistent store: true for Fahrenheit. The settings write it.
  static constexpr std::string_view TemperatureUnitKey = "TemperatureUnitIsFahrenheit";

  // Reads the unit once; a chart created after a change of the setting shows it.
  TemperatureChartBuilder();

  bool UseFahrenheit() const { return useFahrenheit_; }

  void UpdateFirstTemperature(const std::vector<TimePoint>& records);
  void UpdateSecondTemperature(const std::vector<TimePoint>& records);
  void Clear();

  const std::shared_ptr<platform::plot::DateTimeAxis>& DateAxis() const { return dateAxis_; }
  const std::shared_ptr<platform::plot::LinearAxis>& ValueAxis() const { return valueAxis_; }
  const std::shared_ptr<platform::plot::LineSeries>& FirstSeries() const { return first_; }
  const std::shared_ptr<platform::plot::LineSeries>& SecondSeries() const { return second_; }

 private:
  void Fill(platform::plot::LineSeries& series, const std::vector<TimePoint>& records) const;
  // Fits the date range to the series that have points.
  void UpdateRange();

  const bool useFahrenheit_;
  std::shared_ptr<platform::plot::DateTimeAxis> dateAxis_;
  std::shared_ptr<platform::plot::LinearAxis> valueAxis_;
  std::shared_ptr<platform::plot::LineSeries> first_;
  std::shared_ptr<platform::plot::LineSeries> second_;
};

}  // namespace velkaro
