/*
 * Matches faults with requests by number, under one mutex. Add places a fault relative to the
 * requests already counted, and Next counts one more and searches for a fault whose range holds
 * it.
 */
#include "tools/devserver/RequestFaults.h"

#include <algorithm>

#include "platform/core/Error.h"

namespace velkaro::devserver {

void RequestFaults::Add(const std::string& operation, RequestFault fault) {
  if (fault.From < 1 || fault.Count < 1) {
    throw platform::core::ArgumentError(
        "A fault meets the first request or a later one, at least once.");
  }
  std::lock_guard lock(mutex_);
  Operation& counted = operations_[operation];
  // With 5 seen, From 2 and Count 3, After is 6 and the fault meets requests 7 to 9.
  counted.Faults.push_back({counted.Seen + fault.From - 1, std::move(fault)});
}

std::optional<RequestFault> RequestFaults::Next(const std::string& operation) {
  std::lock_guard lock(mutex_);
  const auto found = operations_.find(operation);
  // Counting starts with an operation's first fault; From is relative, so earlier requests make no
  // difference.
  if (found == operations_.end()) return std::nullopt;
  Operation& counted = found->second;
  const int64_t number = ++counted.Seen;
  const auto meeting =
      std::find_if(counted.Faults.rbegin(), counted.Faults.rend(), [&](const Planned& planned) {
        return number > planned.After && number <= planned.After + planned.Fault.Count;
      });
  if (meeting == counted.Faults.rend()) return std::nullopt;
  return meeting->Fault;
}

}  // namespace velkaro::devserver
