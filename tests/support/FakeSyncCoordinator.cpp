#include "tests/support/FakeSyncCoordinator.h"

#include <utility>

namespace velkaro::testing {

FakeSyncCoordinator::FakeSyncCoordinator() {
  command_ = Command::Create(
      [this] {
        std::lock_guard lock(mutex_);
        ++runs_;
        running_.emplace_back();
        return running_.back().GetTask();
      },
      {.OutputScheduler = platform::rx::Schedulers::Immediate()});
  errors_ = command_->Errors().Subscribe([](const std::exception_ptr&) {});
}

int FakeSyncCoordinator::Runs() const {
  std::lock_guard lock(mutex_);
  return runs_;
}

void FakeSyncCoordinator::FinishRun(std::exception_ptr error) {
  platform::async::TaskCompletionSource<bool> run;
  {
    std::lock_guard lock(mutex_);
    if (running_.empty()) return;
    run = running_.front();
    running_.erase(running_.begin());
  }
  if (error) {
    run.TrySetError(std::move(error));
  } else {
    run.TrySetResult(true);
  }
}

}  // namespace velkaro::testing
