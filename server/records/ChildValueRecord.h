#pragma once

#include <boost/describe/class.hpp>
#include <optional>
#include <string>

namespace velkaro {

// A child of a parent in a flattened download.
struct ChildValueRecord {
  std::optional<std::string> Text{};
  double Value{};
};

BOOST_DESCRIBE_STRUCT(ChildValueRecord, (), (Text, Value))

}  // namespace velkaro
