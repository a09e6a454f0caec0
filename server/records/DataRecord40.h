#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// Two numbers and two texts.
struct DataRecord40 {
  int32_t Number1{};
  int32_t Number2{};
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
};

BOOST_DESCRIBE_STRUCT(DataRecord40, (), (Number1, Number2, Ref1, Ref2))

}  // namespace velkaro
