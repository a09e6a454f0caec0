#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// The numbered features; the server sends the member names of those switched on.
enum class FeatureId : int32_t {
  RemoteCommands = 0,
  EventKeys = 1,
  Parameters = 2,
};

BOOST_DESCRIBE_ENUM(FeatureId, RemoteCommands, EventKeys, Parameters)

}  // namespace velkaro
