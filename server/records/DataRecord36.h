/*
 * Plain described data in which texts can be absent but numbers cannot.
 */
#pragma once

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro {

// Three numbers and three texts.
struct DataRecord36 {
  // Zero is also the initial value, so it does not prove a number was set.
  int32_t Number1{};
  int32_t Number2{};
  int32_t Number3{};
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
  std::optional<std::string> Ref3{};
};

BOOST_DESCRIBE_STRUCT(DataRecord36, (), (Number1, Number2, Number3, Ref1, Ref2, Ref3))

}  // namespace velkaro
