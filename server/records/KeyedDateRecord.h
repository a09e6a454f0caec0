#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

#include "platform/core/DateTime.h"

namespace velkaro {

// A date under a text key.
struct KeyedDateRecord {
  platform::core::DateTime Date{};
  std::optional<std::string> Key{};
};

BOOST_DESCRIBE_STRUCT(KeyedDateRecord, (), (Date, Key))

}  // namespace velkaro
