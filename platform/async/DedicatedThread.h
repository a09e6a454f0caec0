#pragma once

#include <memory>
#include <thread>
#include <type_traits>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace platform::async {

// Runs fn on a new thread of its own, for long work that should not hold a pool thread; the
// returned task completes with fn's value, or what it threw, when the thread's work ends.
template <class F>
Task<std::invoke_result_t<F&>> RunOnDedicatedThread(F fn) {
  TaskCompletionSource<std::invoke_result_t<F&>> source;
  std::thread([call = std::move(fn), source]() mutable { source.TrySetFromCall(call); }).detach();
  return source.GetTask();
}

}  // namespace platform::async
