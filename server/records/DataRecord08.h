#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace velkaro {

// A dated server record with two texts.
struct DataRecord08 {
  std::optional<std::string> Ref1{};
  platform::core::DateTime Date{};
  int32_t Number{};
  std::optional<std::string> Ref2{};
};

BOOST_DESCRIBE_STRUCT(DataRecord08, (), (Ref1, Date, Number, Ref2))

}  // namespace velkaro
