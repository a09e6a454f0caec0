#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <vector>

#include "platform/core/DateTime.h"
#include "server/records/TimePoint.h"

namespace velkaro {

// The three series of an entity's recent period as the chart draws them, with the window they
// cover. A new one is the empty result: no window, no points. Kept whole in the chart cache.
struct RecentPeriodData {
  std::optional<platform::core::DateTime> From{};
  std::optional<platform::core::DateTime> To{};
  std::vector<TimePoint> FirstSeries{};
  std::vector<TimePoint> SecondSeries{};
  std::vector<TimePoint> ScaledSeries{};
};

BOOST_DESCRIBE_STRUCT(RecentPeriodData, (), (From, To, FirstSeries, SecondSeries, ScaledSeries))

}  // namespace velkaro
