#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/Task.h"
#include "platform/core/Error.h"

namespace platform::async {

// The producing side of a task completed by hand. Copies complete the same task; only the first
// completion counts: the Set forms throw when the task is already complete, the TrySet forms
// report it. The task's continuations run on the completing thread unless made to run on the pool.
//
// Each TrySet form also runs on std::move of a source, for the source's last use: it then lets go
// of the task before the continuations run, so that an awaiter left alone with the task takes the
// value instead of copying it. The source is empty after, fit only to be destroyed.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : TaskCompletionSource(ContinuationThread::Completing) {}
  explicit TaskCompletionSource(ContinuationThread continuationThread)
      : state_(std::make_shared<detail::TaskState<T>>(continuationThread)) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class... Args>
  requires(std::is_void_v<T> ? sizeof...(Args) == 0
                             : sizeof...(Args) == 1) bool TrySetResult(Args&&... value) & {
    return state_->TrySetValue(std::forward<Args>(value)...);
  }
  template <class... Args>
  requires(std::is_void_v<T> ? sizeof...(Args) == 0
                             : sizeof...(Args) == 1) bool TrySetResult(Args&&... value) && {
    return LetGoAndRun(state_->CompleteWithValue(std::forward<Args>(value)...));
  }
  template <class... Args>
  requires(std::is_void_v<T> ? sizeof...(Args) == 0
                             : sizeof...(Args) == 1) void SetResult(Args&&... value) {
    if (!TrySetResult(std::forward<Args>(value)...)) ThrowAlreadyCompleted();
  }

  bool TrySetError(std::exception_ptr error) & {
    if (!error) throw core::ArgumentMissingError("error");
    return state_->TrySetError(std::move(error));
  }
  bool TrySetError(std::exception_ptr error) && {
    if (!error) throw core::ArgumentMissingError("error");
    return LetGoAndRun(state_->CompleteWithError(std::move(error)));
  }
  void SetError(std::exception_ptr error) {
    if (!TrySetError(std::move(error))) ThrowAlreadyCompleted();
  }

  // Completes with whatever the completed task holds, observing its failure. The value is moved
  // when the task given was the last holder of it.
  bool TrySetFrom(Task<T> completed) & { return SetFrom(*this, std::move(completed)); }
  bool TrySetFrom(Task<T> completed) && { return SetFrom(std::move(*this), std::move(completed)); }

  // Runs the call and completes with its value, or with what it threw.
  template <class F>
  bool TrySetFromCall(F& call) & {
    return SetFromCall(*this, call);
  }
  template <class F>
  bool TrySetFromCall(F& call) && {
    return SetFromCall(std::move(*this), call);
  }

 private:
  template <class Self>
  static bool SetFrom(Self&& self, Task<T> completed) {
    const std::shared_ptr<detail::TaskState<T>> state = std::move(completed.state_);
    if (auto error = state->ObserveError()) {
      return std::forward<Self>(self).TrySetError(std::move(error));
    }
    if constexpr (std::is_void_v<T>) {
      return std::forward<Self>(self).TrySetResult();
    } else {
      return std::forward<Self>(self).TrySetResult(detail::TakeResult(state));
    }
  }

  template <class Self, class F>
  static bool SetFromCall(Self&& self, F& call) {
    try {
      if constexpr (std::is_void_v<T>) {
        call();
        return std::forward<Self>(self).TrySetResult();
      } else {
        return std::forward<Self>(self).TrySetResult(call());
      }
    } catch (...) {
      return std::forward<Self>(self).TrySetError(std::current_exception());
    }
  }

  // Lets go of the task, then runs what its completion gave back.
  bool LetGoAndRun(std::optional<detail::PendingContinuations> continuations) {
    state_.reset();
    if (!continuations) return false;
    continuations->Run();
    return true;
  }

  [[noreturn]] static void ThrowAlreadyCompleted() {
    throw core::InvalidOperationError(
        "An attempt was made to transition a task to a final state when it had already "
        "completed.");
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace platform::async
