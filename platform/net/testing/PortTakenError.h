#pragma once

#include <stdexcept>

namespace platform::net::testing {

// A loopback server could not bind the fixed port it was given, as when another program
// listens there.
class PortTakenError : public std::runtime_error {
 public:
  explicit PortTakenError(int port);
  int Port() const { return port_; }

 private:
  int port_;
};

}  // namespace platform::net::testing
