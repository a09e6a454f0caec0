#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/core/TimeSpan.h"
#include "platform/net/AsyncPolicy.h"

namespace platform::net {

enum class CircuitState { Closed, Open, HalfOpen };

// Opens after a number of consecutive handled failures, counted in the order executions end
// and reset by any success. While open, executions are refused at once with
// BrokenCircuitError. Once the break has passed on the current clock one trial execution runs
// (half-open): its success closes the circuit, its handled failure opens it again.
class CircuitBreakerPolicy final : public AsyncPolicy {
 public:
  using BreakHandler =
      std::function<void(const std::exception_ptr& failure, core::TimeSpan duration)>;
  using ResetHandler = std::function<void()>;

  CircuitBreakerPolicy(FailurePredicate handles, int failuresAllowedBeforeBreaking,
                       core::TimeSpan durationOfBreak, BreakHandler onBreak = {},
                       ResetHandler onReset = {});

  CircuitState State() const;

  async::Task<> ExecuteCoreAsync(Action action) override;

 private:
  struct Circuit;
  static async::Task<> Run(std::shared_ptr<Circuit> circuit, Action action);

  std::shared_ptr<Circuit> circuit_;
};

}  // namespace platform::net
