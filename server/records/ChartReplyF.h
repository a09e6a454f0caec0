#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/TimePoint.h"

namespace velkaro {

// Two measured series of an entity's window.
struct ChartReplyF {
  std::vector<TimePoint> Series1{};
  std::vector<TimePoint> Series2{};
};

BOOST_DESCRIBE_STRUCT(ChartReplyF, (), (Series1, Series2))

}  // namespace velkaro
