/*
 * Turns each run of either command into an open promise in one shared queue, which FinishRun
 * settles from the front, oldest first.
 */
#include "tests/support/FakeSyncCoordinator.h"

#include <utility>

namespace velkaro::testing {

FakeSyncCoordinator::FakeSyncCoordinator()
    : command_(MakeCommand(runs_)), fullCommand_(MakeCommand(fullRuns_)) {
  errors_ = command_->Errors().Subscribe([](const std::exception_ptr&) {});
  fullErrors_ = fullCommand_->Errors().Subscribe([](const std::exception_ptr&) {});
}

// The command keeps a reference to the counter and to this object, so it must not be run after the
// coordinator is gone.
std::shared_ptr<FakeSyncCoordinator::Command> FakeSyncCoordinator::MakeCommand(int& runs) {
  return Command::Create(
      [this, &runs] {
        std::lock_guard lock(mutex_);
        ++runs;
        running_.emplace_back();
        return running_.back().GetTask();
      },
      {.OutputScheduler = platform::rx::Schedulers::Immediate()});
}

int FakeSyncCoordinator::Runs() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

int FakeSyncCoordinator::FullRuns() const {
  std::lock_guard lock(mutex_);
  return fullRuns_;
}

void FakeSyncCoordinator::FinishRun(std::exception_ptr error, bool finished) {
  platform::async::TaskCompletionSource<bool> run;
  {
    std::lock_guard lock(mutex_);
    if (running_.empty()) return;
    run = running_.front();
    running_.erase(running_.begin());
  }
  // Settled outside the lock, since code waiting for the run may continue right here and call
  // Runs() or start another run.
  if (error) {
    run.TrySetError(std::move(error));
  } else {
    run.TrySetResult(finished);
  }
}

}  // namespace velkaro::testing
