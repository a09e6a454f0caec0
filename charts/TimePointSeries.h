#pragma once

#include <functional>
#include <vector>

#include "platform/plot/LineSeries.h"
#include "server/records/TimePoint.h"

namespace velkaro {

// Dated values as the points of a line series.
class TimePointSeries {
 public:
  // Replaces the points with one per record, in list order, at the local date; an absent value
  // is a gap (NaN), a present one is drawn as value(it).
  static void Fill(platform::plot::LineSeries& series, const std::vector<TimePoint>& records,
                   const std::function<double(double)>& value);
};

}  // namespace velkaro
