#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"

namespace platform::async {

// Owns the cancellation that its tokens observe. Copies share one cancellation.
class CancellationTokenSource {
 public:
  CancellationTokenSource();

  CancellationToken Token() const { return CancellationToken(state_); }
  bool IsCancelled() const { return Token().IsCancelled(); }
  // Runs the registered callbacks in the order registered, once; later calls do nothing. A
  // callback that throws is raised on UnhandledError and the rest still run.
  void Cancel();

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace platform::async
