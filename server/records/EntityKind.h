#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The kind of a monitored entity.
enum class EntityKind : int32_t {
  Unknown = 0,
  Standard = 1,
  Young = 2,
  Reference = 3,
};

BOOST_DESCRIBE_ENUM(EntityKind, Unknown, Standard, Young, Reference)

}  // namespace velkaro
