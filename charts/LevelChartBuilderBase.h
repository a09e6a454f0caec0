#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/MarkerChartBuilderBase.h"
#include "platform/plot/DateTimeAxis.h"
#include "platform/plot/LineSeries.h"
#include "platform/plot/LinearAxis.h"
#include "server/records/MeasurementRecordB.h"

namespace velkaro {

// The level charts: one line per category over a date axis in local time, with date markers.
// The date range follows the first and the fifth series.
class LevelChartBuilderBase : public MarkerChartBuilderBase {
 public:
  void Clear();

  const std::shared_ptr<platform::plot::DateTimeAxis>& DateAxis() const { return dateAxis_; }
  const std::shared_ptr<platform::plot::LinearAxis>& ValueAxis() const { return valueAxis_; }
  // Series 1 to the last at indices 0 onwards.
  const std::vector<std::shared_ptr<platform::plot::LineSeries>>& Series() const { return series_; }

 protected:
  // The level scale 0..maximum, its title, the date labels' format, and one series per
  // category (series 6 is the thick one).
  LevelChartBuilderBase(std::size_t seriesCount, const std::optional<std::string>& axisTitle,
                        double maximum, const std::optional<std::string>& dateLabelFormat);

  // Refills the series from the records, in list order, and puts them in the model.
  void FillSeries(const std::vector<MeasurementRecordB>& records);
  void UpdateRange();

 private:
  std::shared_ptr<platform::plot::DateTimeAxis> dateAxis_;
  std::shared_ptr<platform::plot::LinearAxis> valueAxis_;
  std::vector<std::shared_ptr<platform::plot::LineSeries>> series_;
};

}  // namespace velkaro
