#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/devserver/RequestFault.h"

namespace velkaro::devserver {

// The faults set for operations, matched with their requests by counting each operation's
// requests as they arrive.
class RequestFaults {
 public:
  // A From or Count below 1 is an ArgumentError.
  void Add(const std::string& operation, RequestFault fault);
  // Counts the request; the fault it meets, the one added last when several do.
  std::optional<RequestFault> Next(const std::string& operation);

 private:
  struct Planned {
    // Requests counted before the first one the fault meets.
    int64_t After;
    RequestFault Fault;
  };
  struct Operation {
    int64_t Seen = 0;
    std::vector<Planned> Faults;
  };

  std::mutex mutex_;
  std::map<std::string, Operation> operations_;
};

}  // namespace velkaro::devserver
