#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace velkaro {

// A record of the server's time window around now, with its two optional dates.
struct DataRecord07 {
  std::optional<int32_t> OptionalNumber{};
  std::optional<std::string> Ref1{};
  std::optional<platform::core::DateTime> Optional1{};
  int32_t Number{};
  std::optional<platform::core::DateTime> Optional2{};
  std::optional<std::string> Ref2{};
  std::optional<std::string> Ref3{};
};

BOOST_DESCRIBE_STRUCT(DataRecord07, (),
                      (OptionalNumber, Ref1, Optional1, Number, Optional2, Ref2, Ref3))

}  // namespace velkaro
