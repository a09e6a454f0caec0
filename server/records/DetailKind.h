#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The second status kind of a detail record; 6 is the most severe.
enum class DetailKind : int32_t {
  None = 0,
  Watch = 2,
  Normal = 3,
  Raised = 4,
  Alarm = 5,
  Critical = 6,
};

BOOST_DESCRIBE_ENUM(DetailKind, None, Watch, Normal, Raised, Alarm, Critical)

}  // namespace velkaro
