#pragma once

#include <functional>
#include <memory>

#include "platform/async/AsyncSemaphore.h"
#include "platform/async/SemaphoreGuard.h"
#include "platform/async/Task.h"

namespace platform::async {

// Runs body once a unit of the gate is taken, in the gate's order, and gives body's outcome; the
// unit goes back however body ends. The gate is held for as long as the run needs it. Never
// resumes on the main thread.
template <class T>
Task<T> RunGated(std::shared_ptr<AsyncSemaphore> gate, std::function<Task<T>()> body) {
  co_await gate->WaitAsync().ResumeOffMain();
  const SemaphoreGuard held(*gate);
  co_return co_await body().ResumeOffMain();
}

}  // namespace platform::async
