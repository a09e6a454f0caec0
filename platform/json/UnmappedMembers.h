#pragma once

#include <boost/json/object.hpp>

namespace platform::json {

// A record member of this type receives every JSON member the record does not map, and they are
// written back after the mapped ones, unchanged and in their order.
struct UnmappedMembers {
  boost::json::object Members;

  bool operator==(const UnmappedMembers&) const = default;
};

}  // namespace platform::json
