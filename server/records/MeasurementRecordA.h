#pragma once

#include <boost/describe/class.hpp>

#include "platform/core/DateTime.h"

namespace velkaro {

// A timed measurement of five shares, in percent.
struct MeasurementRecordA {
  platform::core::DateTime Time{};
  double Value1{};
  double Value2{};
  double Value3{};
  double Value4{};
  double Value5{};

  // The five values together, as a fraction of 100.
  double SumFraction() const { return (Value1 + Value2 + Value3 + Value4 + Value5) / 100.0; }
};

BOOST_DESCRIBE_STRUCT(MeasurementRecordA, (), (Time, Value1, Value2, Value3, Value4, Value5))

}  // namespace velkaro
