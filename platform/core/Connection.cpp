/*
 * Runs a stored callback at most once: on Disconnect, on destruction or when another connection is
 * moved in.
 */
#include "platform/core/Connection.h"

#include <utility>

namespace platform::core {

Connection::Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}

Connection::Connection(Connection&& other) noexcept
    : disconnect_(std::exchange(other.disconnect_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Disconnect();
    disconnect_ = std::exchange(other.disconnect_, nullptr);
  }
  return *this;
}

Connection::~Connection() { Disconnect(); }

void Connection::Disconnect() {
  // The member is emptied before the call, so a callback that reenters Disconnect finds nothing to
  // run.
  if (auto disconnect = std::exchange(disconnect_, nullptr)) {
    disconnect();
  }
}

}  // namespace platform::core
