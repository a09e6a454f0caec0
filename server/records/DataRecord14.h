#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// A server record with a 64-bit id and two texts.
struct DataRecord14 {
  int64_t Number64{};
  std::optional<int32_t> OptionalNumber{};
  int32_t Number{};
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
};

BOOST_DESCRIBE_STRUCT(DataRecord14, (), (Number64, OptionalNumber, Number, Ref1, Ref2))

}  // namespace velkaro
