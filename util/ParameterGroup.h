#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The group of a stored parameter; the member name is the group text of its rows.
enum class ParameterGroup : int32_t {
  Standard = 100,
  // Value6500 only.
  Extended = 700,
};
BOOST_DESCRIBE_ENUM(ParameterGroup, Standard, Extended)

}  // namespace velkaro
