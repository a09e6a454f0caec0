/*
 * Builds the message from the port and keeps the number for callers to read.
 */
#include "platform/net/testing/PortTakenError.h"

#include <string>

namespace platform::net::testing {

PortTakenError::PortTakenError(int port)
    : std::runtime_error("Port " + std::to_string(port) + " on 127.0.0.1 cannot be bound."),
      port_(port) {}

}  // namespace platform::net::testing
