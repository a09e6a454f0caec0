/*
 * Holds one time with six numbers, which start at zero; code that works from the description sees
 * just the members listed in it.
 */
#pragma once

#include <boost/describe/class.hpp>

#include "platform/core/DateTime.h"

namespace velkaro {

// A timed measurement of six values.
struct MeasurementRecordB {
  platform::core::DateTime Time{};
  double Value1{};
  double Value2{};
  double Value3{};
  double Value4{};
  double Value5{};
  double Value6{};
};

BOOST_DESCRIBE_STRUCT(MeasurementRecordB, (),
                      (Time, Value1, Value2, Value3, Value4, Value5, Value6))

}  // namespace velkaro
