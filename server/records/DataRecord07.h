#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// A server record with optional measured values.
struct DataRecord07 {
  std::optional<int32_t> OptionalNumber{};
  std::optional<std::string> Ref1{};
  std::optional<double> Optional1{};
  int32_t Number{};
  std::optional<double> Optional2{};
  std::optional<std::string> Ref2{};
  std::optional<std::string> Ref3{};
};

BOOST_DESCRIBE_STRUCT(DataRecord07, (),
                      (OptionalNumber, Ref1, Optional1, Number, Optional2, Ref2, Ref3))

}  // namespace velkaro
