/*
 * Keeps a base URL under a mutex and announces the end of its restore through a task, a selection
 * through an event.
 */
#include "tests/support/FakeApiEnvironment.h"

namespace velkaro::testing {

FakeApiEnvironment::FakeApiEnvironment(std::optional<std::string> baseUrl, bool restored)
    : restoredUrl_(std::move(baseUrl)) {
  if (restored) FinishRestore();
}

void FakeApiEnvironment::FinishRestore() {
  {
    std::lock_guard lock(mutex_);
    // A URL selected before the restore ends is kept.
    if (!baseUrl_) baseUrl_ = restoredUrl_;
  }
  restored_.TrySetResult(true);
}

platform::async::Task<bool> FakeApiEnvironment::InitializationTask() const {
  return restored_.GetTask();
}

std::optional<std::string> FakeApiEnvironment::CurrentBaseUrl() const {
  std::lock_guard lock(mutex_);
  return baseUrl_;
}

void FakeApiEnvironment::Select(std::string_view baseUrl) {
  {
    std::lock_guard lock(mutex_);
    baseUrl_ = std::string(baseUrl);
  }
  // Raised after the lock is released, so a handler can call CurrentBaseUrl without deadlocking.
  changed_.Raise(EnvironmentChangedArgs{this});
}

}  // namespace velkaro::testing
