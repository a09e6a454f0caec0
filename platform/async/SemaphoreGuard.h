#pragma once

#include "platform/async/AsyncSemaphore.h"

namespace platform::async {

// Holds one unit of a semaphore that WaitAsync has given and hands it back when it goes, however
// the scope that holds it ends: co_await gate.WaitAsync(); SemaphoreGuard held(gate);
class SemaphoreGuard {
 public:
  explicit SemaphoreGuard(AsyncSemaphore& semaphore);
  ~SemaphoreGuard();
  SemaphoreGuard(const SemaphoreGuard&) = delete;
  SemaphoreGuard& operator=(const SemaphoreGuard&) = delete;

 private:
  AsyncSemaphore& semaphore_;
};

}  // namespace platform::async
