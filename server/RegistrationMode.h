#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>

namespace velkaro {

// How far the device's notification registration with the server has come. Registering and
// Unregistering mark work that has not finished yet.
enum class RegistrationMode : int32_t {
  None = 0,
  Registering = 1,
  Registered = 2,
  Unregistering = 3,
  Unregistered = 4,
};

BOOST_DESCRIBE_ENUM(RegistrationMode, None, Registering, Registered, Unregistering, Unregistered)

}  // namespace velkaro
