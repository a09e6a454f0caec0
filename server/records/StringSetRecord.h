/*
 * Carries nine optional strings as plain data; describing them to Boost lets generic code reach
 * the members by name, and an unset member stays distinct from an empty string.
 */
#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// Nine texts.
struct StringSetRecord {
  std::optional<std::string> Ref1{};
  std::optional<std::string> Ref2{};
  std::optional<std::string> Ref3{};
  std::optional<std::string> Ref4{};
  std::optional<std::string> Ref5{};
  std::optional<std::string> Ref6{};
  std::optional<std::string> Ref7{};
  std::optional<std::string> Ref8{};
  std::optional<std::string> Ref9{};
};

BOOST_DESCRIBE_STRUCT(StringSetRecord, (), (Ref1, Ref2, Ref3, Ref4, Ref5, Ref6, Ref7, Ref8, Ref9))

}  // namespace velkaro
