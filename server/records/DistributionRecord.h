#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

namespace velkaro {

// A bucket of the distribution chart: its position and six series values.
struct DistributionRecord {
  int32_t Position{};
  double Value1{};
  double Value2{};
  double Value3{};
  double Value4{};
  double Value5{};
  double Value6{};
};

BOOST_DESCRIBE_STRUCT(DistributionRecord, (),
                      (Position, Value1, Value2, Value3, Value4, Value5, Value6))

}  // namespace velkaro
