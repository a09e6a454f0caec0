#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/MeasurementRecordA.h"

namespace velkaro {

// The five-share measurements of an entity's window.
struct ChartReplyB {
  std::vector<MeasurementRecordA> Items{};
};

BOOST_DESCRIBE_STRUCT(ChartReplyB, (), (Items))

}  // namespace velkaro
