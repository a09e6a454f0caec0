#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace velkaro::devserver {

// What the server does to some requests of one operation: waits before answering, and answers
// with an error, another body or no reply at all in place of the real one.
struct RequestFault {
  // The first request it meets: 1 is the next request of the operation after the fault is set.
  int32_t From = 1;
  // How many requests in a row it meets.
  int32_t Count = 1;
  // Real time waited before the answer; a stopping server stops waiting.
  std::chrono::milliseconds Delay{0};
  // An error reply of this status.
  std::optional<int> Status{};
  // A 200 reply with this body.
  std::optional<std::string> Body{};
  // The connection is closed without a reply.
  bool Drop = false;
};

}  // namespace velkaro::devserver
