#pragma once

#include "platform/core/Error.h"

namespace platform::net {

// Refused at once because the circuit is open; the inner error is the failure that opened it.
class BrokenCircuitError : public core::Error {
 public:
  explicit BrokenCircuitError(std::exception_ptr lastFailure = {})
      : core::Error("The circuit is now open and is not allowing calls.", std::move(lastFailure)) {}
};

// Refused because the bulkhead's running slots and its queue are both full.
class BulkheadRejectedError : public core::Error {
 public:
  BulkheadRejectedError() : core::Error("The bulkhead is full and execution was rejected.") {}
};

}  // namespace platform::net
