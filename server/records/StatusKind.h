#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// What a status entry reports on.
enum class StatusKind : int32_t {
  General = 0,
  Heat = 1,
  Health = 2,
  System = 3,
};

BOOST_DESCRIBE_ENUM(StatusKind, General, Heat, Health, System)

}  // namespace velkaro
