#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// A 64-bit number under a text key.
struct KeyedLongRecordA {
  int64_t Number{};
  std::optional<std::string> Key{};
};

BOOST_DESCRIBE_STRUCT(KeyedLongRecordA, (), (Number, Key))

}  // namespace velkaro
