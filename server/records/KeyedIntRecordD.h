#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// A whole number under a text key, key first.
struct KeyedIntRecordD {
  std::optional<std::string> Key{};
  int32_t Number{};
};

BOOST_DESCRIBE_STRUCT(KeyedIntRecordD, (), (Key, Number))

}  // namespace velkaro
