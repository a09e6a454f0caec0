#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <vector>

#include "server/records/MeasurementRecordB.h"

namespace velkaro {

// The six-value measurements of a subject's window, with the latest result.
struct ChartReplyD {
  std::vector<MeasurementRecordB> Items{};
  // Shown beside the chart.
  int32_t LatestResult{};
};

BOOST_DESCRIBE_STRUCT(ChartReplyD, (), (Items, LatestResult))

}  // namespace velkaro
