#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>

#include "platform/core/DateTime.h"

namespace velkaro {

// A counter row created on the device and uploaded later.
struct CounterRecord {
  int32_t Number1{};
  int32_t Number2{};
  int32_t Number3{};
  platform::core::DateTime Date{};
  bool Flag{};
};

BOOST_DESCRIBE_STRUCT(CounterRecord, (), (Number1, Number2, Number3, Date, Flag))

}  // namespace velkaro
