#pragma once

#include <atomic>
#include <memory>

namespace platform::async {

// One scheduled action that may still be cancelled. Copies refer to the same action.
class TimerHandle {
 public:
  // A handle of nothing: Cancel reports false.
  TimerHandle() = default;
  static TimerHandle Create();

  // Prevents the run; false when the action already ran, was cancelled or there is none.
  bool Cancel() const;
  // Claims the run for the scheduler; false when cancelled or claimed before.
  bool TryBeginRun() const;

 private:
  enum class Phase { Pending, Ran, Cancelled };
  explicit TimerHandle(std::shared_ptr<std::atomic<Phase>> phase) : phase_(std::move(phase)) {}

  std::shared_ptr<std::atomic<Phase>> phase_;
};

}  // namespace platform::async
