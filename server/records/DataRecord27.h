/*
 * Plain data whose description lets generic code reach the members by name.
 */
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace velkaro {

// Two optional dates and two texts.
struct DataRecord27 {
  std::optional<platform::core::DateTime> Optional1{};
  std::optional<platform::core::DateTime> Optional2{};
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
};

// A member missing from this list stays invisible to code that uses the description.
BOOST_DESCRIBE_STRUCT(DataRecord27, (), (Optional1, Optional2, Ref1, Ref2))

}  // namespace velkaro
