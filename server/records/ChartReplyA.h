#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/DistributionRecord.h"

namespace velkaro {

// The buckets of the distribution chart.
struct ChartReplyA {
  std::vector<DistributionRecord> Items{};
};

BOOST_DESCRIBE_STRUCT(ChartReplyA, (), (Items))

}  // namespace velkaro
