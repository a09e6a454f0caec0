#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// Two numbers and a text.
struct DataRecord41 {
  int32_t Number1{};
  int32_t Number2{};
  std::optional<std::string> Ref1{};
};

BOOST_DESCRIBE_STRUCT(DataRecord41, (), (Number1, Number2, Ref1))

}  // namespace velkaro
