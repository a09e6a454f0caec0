#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// A whole number under a text key.
struct KeyedIntRecordE {
  int32_t Number{};
  std::optional<std::string> Key{};
};

BOOST_DESCRIBE_STRUCT(KeyedIntRecordE, (), (Number, Key))

}  // namespace velkaro
