/*
 * Rebuilds a line's points from dated records in one pass; the value function runs only for
 * records that hold a value, so it need not handle an absent one.
 */
#include "charts/TimePointSeries.h"

#include <limits>

#include "charts/ChartDates.h"

namespace velkaro {

void TimePointSeries::Fill(platform::plot::LineSeries& series,
                           const std::vector<TimePoint>& records,
                           const std::function<double(double)>& value) {
  auto& points = series.Points();
  points.clear();
  points.reserve(records.size());
  for (const TimePoint& record : records) {
    points.push_back(
        {ChartDates::ToLocalValue(record.Time),
         record.Value ? value(*record.Value) : std::numeric_limits<double>::quiet_NaN()});
  }
}

}  // namespace velkaro
