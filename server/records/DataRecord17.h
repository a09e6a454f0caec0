#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// Two texts and a number; the related record of an event.
struct DataRecord17 {
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
  int32_t Number{};
};

BOOST_DESCRIBE_STRUCT(DataRecord17, (), (Ref1, Ref2, Number))

}  // namespace velkaro
