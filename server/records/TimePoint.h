#pragma once

#include <boost/describe/class.hpp>
#include <optional>

#include "platform/core/DateTime.h"

namespace velkaro {

// One bucket of a measurement series: the middle of its interval and its aggregate.
struct TimePoint {
  platform::core::DateTime Time{};
  std::optional<double> Value{};
};

BOOST_DESCRIBE_STRUCT(TimePoint, (), (Time, Value))

}  // namespace velkaro
