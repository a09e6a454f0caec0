#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/LoopbackServer.h"
#include "tools/devserver/RequestLogEntry.h"

namespace velkaro::devserver {

// The requests a server received and how it answered them, kept in memory when asked to.
class RequestLog {
 public:
  explicit RequestLog(bool keep) : keep_(keep) {}

  // Notes a request as it arrives; the returned number names it to Answered.
  size_t Received(const std::string& operation,
                  const platform::net::testing::ReceivedRequest& request);
  void Answered(size_t entry, int status);
  std::vector<RequestLogEntry> Entries() const;

 private:
  const bool keep_;
  mutable std::mutex mutex_;
  uint64_t moments_ = 0;
  std::vector<RequestLogEntry> entries_;
};

}  // namespace velkaro::devserver
