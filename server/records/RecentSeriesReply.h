#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "server/records/TimePoint.h"

namespace velkaro {

// Three measured series of an entity's recent period.
struct RecentSeriesReply {
  std::vector<TimePoint> Series1{};
  std::vector<TimePoint> Series2{};
  std::vector<TimePoint> Series3{};
};

BOOST_DESCRIBE_STRUCT(RecentSeriesReply, (), (Series1, Series2, Series3))

}  // namespace velkaro
