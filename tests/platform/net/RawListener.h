#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace platform::net::tests {

// A plain TCP listener on 127.0.0.1 that answers every connection with the same raw bytes
// once the request's head has arrived, then closes it: for replies the HTTPS test server cannot
// give (no length, any size) and for counting who connects.
class RawListener {
 public:
  explicit RawListener(std::string reply = {});
  ~RawListener();
  RawListener(const RawListener&) = delete;
  RawListener& operator=(const RawListener&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int Connections() const { return connections_.load(); }

 private:
  void Serve();

  const std::string reply_;
  int socket_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace platform::net::tests
