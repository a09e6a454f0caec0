/*
 * Guards actions with a circuit whose state all executions of one policy share under a mutex. Run
 * asks for the state before the action, refuses or admits it, and records the outcome afterwards
 * in a second locked step. The lock is not held while the action runs, so the state may have
 * changed by the time it ends. No timer is involved: an open circuit turns half-open when someone
 * next looks at it.
 */
#include "platform/net/CircuitBreakerPolicy.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/net/PolicyErrors.h"

namespace platform::net {

// Held by shared pointer and passed to each execution, so it outlives them. The settings are
// written only in the constructor; the fields after Mutex need the lock.
struct CircuitBreakerPolicy::Circuit {
  FailurePredicate Handles;
  int Threshold;
  core::TimeSpan BreakDuration;
  BreakHandler OnBreak;
  ResetHandler OnReset;

  mutable std::mutex Mutex;
  CircuitState State = CircuitState::Closed;
  int ConsecutiveFailures = 0;
  core::TimeSpan OpenUntil;
  bool TrialRunning = false;
  std::exception_ptr LastFailure;

  static core::TimeSpan Now() { return core::CurrentClock()->Monotonic(); }

  // Lock held.
  CircuitState CurrentState() {
    // The elapsed break is noticed here, so even a plain State() query can move the circuit to
    // half-open. With a zero BreakDuration that happens at the next look.
    if (State == CircuitState::Open && Now() >= OpenUntil) State = CircuitState::HalfOpen;
    return State;
  }

  // Lock held.
  void Break(const std::exception_ptr& failure) {
    State = CircuitState::Open;
    OpenUntil = Now() + BreakDuration;
    // Counting starts from zero once the circuit has closed again.
    ConsecutiveFailures = 0;
    LastFailure = failure;
  }
};

CircuitBreakerPolicy::CircuitBreakerPolicy(FailurePredicate handles,
                                           int failuresAllowedBeforeBreaking,
                                           core::TimeSpan durationOfBreak, BreakHandler onBreak,
                                           ResetHandler onReset)
    : circuit_(std::make_shared<Circuit>()) {
  if (!handles) throw core::ArgumentMissingError("handles");
  if (failuresAllowedBeforeBreaking < 1) {
    throw core::ArgumentOutOfRangeError("failuresAllowedBeforeBreaking");
  }
  if (durationOfBreak < core::TimeSpan::Zero()) {
    throw core::ArgumentOutOfRangeError("durationOfBreak");
  }
  circuit_->Handles = std::move(handles);
  circuit_->Threshold = failuresAllowedBeforeBreaking;
  circuit_->BreakDuration = durationOfBreak;
  circuit_->OnBreak = std::move(onBreak);
  circuit_->OnReset = std::move(onReset);
}

CircuitState CircuitBreakerPolicy::State() const {
  std::lock_guard lock(circuit_->Mutex);
  return circuit_->CurrentState();
}

async::Task<> CircuitBreakerPolicy::ExecuteCoreAsync(Action action) {
  return Run(circuit_, std::move(action));
}

async::Task<> CircuitBreakerPolicy::Run(std::shared_ptr<Circuit> circuit, Action action) {
  bool trial = false;
  {
    std::lock_guard lock(circuit->Mutex);
    switch (circuit->CurrentState()) {
      case CircuitState::Open:
        // The refusal carries the failure that last opened the circuit, so callers can see the
        // cause.
        throw BrokenCircuitError(circuit->LastFailure);
      case CircuitState::HalfOpen:
        // Only one execution tests the circuit; the others are refused until it decides.
        if (circuit->TrialRunning) throw BrokenCircuitError(circuit->LastFailure);
        circuit->TrialRunning = true;
        trial = true;
        break;
      case CircuitState::Closed:
        break;
    }
  }

  // The failure is kept rather than left to escape, since the circuit must be updated and the
  // handlers called before it reaches the caller.
  std::exception_ptr failure;
  try {
    co_await action().ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }

  bool broke = false;
  bool reset = false;
  {
    std::lock_guard lock(circuit->Mutex);
    // Cleared whatever the outcome. After a trial failure that Handles declines, the circuit stays
    // half-open and the next execution becomes the trial.
    if (trial) circuit->TrialRunning = false;
    // The predicate runs with the lock held, so it must not call back into this policy.
    const bool handled = failure && circuit->Handles(failure);
    if (!failure) {
      if (trial && circuit->State == CircuitState::HalfOpen) {
        circuit->State = CircuitState::Closed;
        reset = true;
      }
      // An execution admitted earlier that succeeds while the circuit is open or half-open changes
      // nothing; only a trial can close it.
      if (circuit->State == CircuitState::Closed) circuit->ConsecutiveFailures = 0;
    } else if (handled) {
      // With a Threshold of 3, two handled failures, a success and two more handled failures leave
      // the circuit closed; a third in a row opens it. Failures that are not handled neither count
      // nor reset the count. A late failure that finds the circuit already open does not prolong
      // the break.
      if (trial && circuit->State == CircuitState::HalfOpen) {
        circuit->Break(failure);
        broke = true;
      } else if (circuit->State == CircuitState::Closed &&
                 ++circuit->ConsecutiveFailures >= circuit->Threshold) {
        circuit->Break(failure);
        broke = true;
      }
    }
  }
  // Handlers run outside the lock, so they may look at the policy themselves.
  if (broke && circuit->OnBreak) circuit->OnBreak(failure, circuit->BreakDuration);
  if (reset && circuit->OnReset) circuit->OnReset();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform::net
