#pragma once

#include <memory>
#include <thread>
#include <type_traits>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"

namespace platform::async {

// Runs fn on a new thread of its own, for long work that should not hold a pool thread; the
// returned task completes with fn's value, or what it threw, when the thread's work ends. The work
// counts as a pool's job, so a program that waits for the pools before it returns from main also
// waits for it.
template <class F>
Task<std::invoke_result_t<F&>> RunOnDedicatedThread(F fn) {
  TaskCompletionSource<std::invoke_result_t<F&>> source;
  ThreadPool::BeginOutsideJob();
  try {
    std::thread([call = std::move(fn), source]() mutable {
      std::move(source).TrySetFromCall(call);
      ThreadPool::EndOutsideJob();
    }).detach();
  } catch (...) {
    ThreadPool::EndOutsideJob();
    throw;
  }
  return source.GetTask();
}

}  // namespace platform::async
