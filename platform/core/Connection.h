#pragma once

#include <functional>

namespace platform::core {

// A subscription that ends when the connection is destroyed, so no handler outlives the object
// that holds the connection. Movable, not copyable; dropping one at once ends it, hence
// nodiscard.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect);
  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  // Ends the subscription now; later calls do nothing. For an event, it returns once no call of
  // the handler runs on another thread (see Event).
  void Disconnect();
  bool IsConnected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

}  // namespace platform::core
