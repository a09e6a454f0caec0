#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/ContinuationThread.h"
#include "platform/core/Error.h"

namespace platform::async {

template <class T>
class Task;
template <class T>
class TaskCompletionSource;

namespace detail {

// Resumption targets, kept out of this header so tasks do not depend on the executors.
bool OnMainThread();
void ResumeOnMainLoop(std::coroutine_handle<> handle);
void ResumeOnThreadPool(std::coroutine_handle<> handle);
// Resumes on this thread. When a coroutine resumed here finishes and the last continuation of
// its task resumes an awaiter here too, that resumption waits until the finished coroutine has
// returned to this call, which then runs it: a tail call, so a chain of awaits of any depth
// completes in constant stack, in the same order as nested calls would.
void ResumeHere(std::coroutine_handle<> handle);

// The continuations a completion took out of its state, to run once the completing side is done
// with the state.
class PendingContinuations {
 public:
  PendingContinuations(std::vector<std::function<void()>> callbacks, ContinuationThread thread)
      : callbacks_(std::move(callbacks)), thread_(thread) {}

  // On this thread or posted to the pool, as their state was made; what one throws is raised on
  // UnhandledError. finishing is the coroutine whose completion this is, if one; its frame may be
  // gone already, as only its address is compared.
  void Run(std::coroutine_handle<> finishing = nullptr) {
    if (!callbacks_.empty()) RunEach(finishing);
  }

 private:
  void RunEach(std::coroutine_handle<> finishing);

  std::vector<std::function<void()>> callbacks_;
  ContinuationThread thread_;
};

// Completion, continuations and failure bookkeeping shared by every task type.
class TaskStateBase {
 public:
  explicit TaskStateBase(ContinuationThread continuationThread = ContinuationThread::Completing)
      : continuationThread_(continuationThread) {}
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  // A failure nobody looked at is reported here, when the last holder lets go.
  virtual ~TaskStateBase();

  bool IsCompleted() const noexcept { return completed_.load(std::memory_order_acquire); }
  // The failure without marking it observed; null while running or after success.
  std::exception_ptr PeekError() const;
  // The failure, now counted as observed.
  std::exception_ptr ObserveError();
  // Runs the callback once the task has completed: at once on this thread when it already has,
  // otherwise on the completing thread or the pool, as the state was made. What the callback
  // throws is raised on UnhandledError.
  void OnCompleted(std::function<void()> callback);
  bool TrySetError(std::exception_ptr error);
  // Completes with the failure unless already completed; gives back the continuations to run.
  std::optional<PendingContinuations> CompleteWithError(std::exception_ptr error);
  // Each holder that may have read the value steps here before it lets go of the state, and the
  // last holder steps here before it moves the value out. Both steps are acquire-release on one
  // atomic, and a holder's step comes before it drops its reference, so the last holder cannot
  // step first: every read before a let-go happens before the move.
  void EndReads() noexcept { readsEnded_.fetch_add(1, std::memory_order_acq_rel); }

 protected:
  // Marks completion (lock held on entry, released here); gives the continuations to run.
  PendingContinuations Finish(std::unique_lock<std::mutex> lock);

  mutable std::mutex mutex_;

 private:
  const ContinuationThread continuationThread_;
  std::atomic<bool> completed_{false};
  std::exception_ptr error_;
  std::atomic<bool> observed_{false};
  std::atomic<unsigned> readsEnded_{0};
  std::vector<std::function<void()>> continuations_;
};

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct ResultRef {
  using Type = const T&;
};
template <>
struct ResultRef<void> {
  using Type = void;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  using TaskStateBase::TaskStateBase;

  template <class... Args>
  bool TrySetValue(Args&&... args) {
    auto continuations = CompleteWithValue(std::forward<Args>(args)...);
    if (!continuations) return false;
    continuations->Run();
    return true;
  }
  // Completes with the value unless already completed; gives back the continuations to run.
  template <class... Args>
  std::optional<PendingContinuations> CompleteWithValue(Args&&... args) {
    std::unique_lock lock(mutex_);
    if (IsCompleted()) return std::nullopt;
    value_.emplace(std::forward<Args>(args)...);
    return Finish(std::move(lock));
  }

  // Rethrows the failure (observing it); the value otherwise. Completion is the caller's check.
  const Stored<T>& Get() {
    if (auto error = ObserveError()) std::rethrow_exception(error);
    return *value_;
  }
  // As Get, but moves the value out: for the holder of the only reference.
  Stored<T> Take() {
    if (auto error = ObserveError()) std::rethrow_exception(error);
    return std::move(*value_);
  }

 private:
  std::optional<Stored<T>> value_;
};

template <class T>
class PromiseBase {
 public:
  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error_ = std::current_exception(); }

  // Frees the coroutine frame first, then completes the task, so continuations never run
  // beside the finished coroutine's frame.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
      Promise& promise = handle.promise();
      std::shared_ptr<TaskState<T>> state = std::move(promise.state_);
      std::exception_ptr error = std::move(promise.error_);
      std::optional<Stored<T>> value = std::move(promise.value_);
      handle.destroy();
      std::optional<PendingContinuations> continuations =
          error ? state->CompleteWithError(std::move(error))
                : state->CompleteWithValue(std::move(*value));
      // Let go before the awaiters run, so one left alone with the state may take the value.
      state.reset();
      if (continuations) continuations->Run(handle);
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() const noexcept { return {}; }

 protected:
  std::shared_ptr<TaskState<T>> state_ = std::make_shared<TaskState<T>>();
  std::exception_ptr error_;
  std::optional<Stored<T>> value_;
};

template <class T>
class Promise : public PromiseBase<T> {
 public:
  template <class U>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) { this->value_.emplace(std::forward<U>(value)); }
};

template <>
class Promise<void> : public PromiseBase<void> {
 public:
  void return_void() { value_.emplace(); }
};

// The completed state's value as an await or Result gives it; rethrows its failure.
template <class T>
typename ResultRef<T>::Type ResultOf(TaskState<T>& state) {
  if constexpr (std::is_void_v<T>) {
    state.Get();
  } else {
    return state.Get();
  }
}

// The completed state's value as ResultOf gives it, moved out when the caller holds the only
// reference left, since nobody can read it after; copied otherwise.
template <class T>
T TakeResult(const std::shared_ptr<TaskState<T>>& state) {
  if constexpr (std::is_void_v<T>) {
    state->Get();
  } else {
    if (state.use_count() == 1) {
      state->EndReads();
      return state->Take();
    }
    T copy = state->Get();
    state->EndReads();
    return copy;
  }
}

// Resumes inline on the completing thread unless that is the main thread, then on a pool
// thread, so work that awaited off it never takes it over.
inline void ResumeOffMain(std::coroutine_handle<> handle) {
  if (OnMainThread()) {
    ResumeOnThreadPool(handle);
  } else {
    ResumeHere(handle);
  }
}

// What every await of a task shares: the state it waits on and the value it gives, taken rather
// than copied when the awaiter is the last to hold the task.
template <class T>
class StateAwaiter {
 public:
  explicit StateAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
  T await_resume() const { return TakeResult(state_); }

 protected:
  std::shared_ptr<TaskState<T>> state_;
};

// Resumes where the awaiting coroutine ran: queued on the main loop when that was the main
// thread, otherwise off the main thread.
template <class T>
class ContextAwaiter : public StateAwaiter<T> {
 public:
  using StateAwaiter<T>::StateAwaiter;
  bool await_ready() const noexcept { return this->state_->IsCompleted(); }
  void await_suspend(std::coroutine_handle<> handle) {
    const bool fromMain = OnMainThread();
    this->state_->OnCompleted([handle, fromMain] {
      if (fromMain) {
        ResumeOnMainLoop(handle);
      } else {
        ResumeOffMain(handle);
      }
    });
  }
};

// Never resumes on the main thread.
template <class T>
class OffMainAwaiter : public StateAwaiter<T> {
 public:
  using StateAwaiter<T>::StateAwaiter;
  bool await_ready() const noexcept { return this->state_->IsCompleted() && !OnMainThread(); }
  void await_suspend(std::coroutine_handle<> handle) {
    this->state_->OnCompleted([handle] { ResumeOffMain(handle); });
  }
};

struct TaskAccess;

}  // namespace detail

// An asynchronous operation that completes with a value or a failure. A coroutine returning a
// Task starts at once; copies share one state, so a task may be kept, awaited by several
// awaiters and read after completion; a task moved from (also by awaiting std::move of it) is
// empty, fit only to be assigned or destroyed. A failure inside the coroutine, also before its
// first suspension, goes into the task and is never thrown at the call.
template <class T = void>
class Task {
 public:
  using promise_type = detail::Promise<T>;
  using ValueType = T;

  Task(const Task&) = default;
  Task(Task&&) noexcept = default;
  Task& operator=(const Task& other) {
    if (this != &other) {
      EndReads();
      state_ = other.state_;
    }
    return *this;
  }
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      EndReads();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ~Task() { EndReads(); }

  template <class U>
  requires(!std::is_void_v<T> && std::is_convertible_v<U&&, T>) static Task FromResult(U&& value) {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetValue(std::forward<U>(value));
    return Task(std::move(state));
  }
  static Task Completed() requires std::is_void_v<T> {
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetValue();
    return Task(std::move(state));
  }
  static Task FromError(std::exception_ptr error) {
    if (!error) throw core::ArgumentMissingError("error");
    auto state = std::make_shared<detail::TaskState<T>>();
    state->TrySetError(std::move(error));
    return Task(std::move(state));
  }
  template <class E>
  requires std::is_base_of_v<std::exception, std::decay_t<E>>
  static Task FromError(E&& error) {
    return FromError(std::make_exception_ptr(std::forward<E>(error)));
  }

  bool IsCompleted() const noexcept { return state_->IsCompleted(); }
  bool IsFaulted() const { return IsCompleted() && state_->PeekError() != nullptr; }
  bool IsCompletedSuccessfully() const { return IsCompleted() && state_->PeekError() == nullptr; }

  // The value of a completed task; rethrows its failure. Never blocks: a task still running
  // is an InvalidOperationError (use Wait to block).
  typename detail::ResultRef<T>::Type Result() const {
    if (!IsCompleted()) throw core::InvalidOperationError("The task has not completed yet.");
    return detail::ResultOf(*state_);
  }

  // The failure of a completed task, counted as observed; null while running or after success.
  std::exception_ptr Error() const { return IsCompleted() ? state_->ObserveError() : nullptr; }

  // Calls back once completed (at once when it already is), on the completing thread; what the
  // callback throws is raised on UnhandledError. Does not observe a failure.
  void OnCompleted(std::function<void()> callback) const {
    state_->OnCompleted(std::move(callback));
  }

  // Awaiting a task that is kept copies its value; awaiting the last holder of it (a temporary, or
  // std::move of a variable) moves the value out.
  detail::ContextAwaiter<T> operator co_await() const& { return detail::ContextAwaiter<T>(state_); }
  detail::ContextAwaiter<T> operator co_await() && {
    return detail::ContextAwaiter<T>(std::move(state_));
  }
  // The await whose continuation never runs on the main thread.
  detail::OffMainAwaiter<T> ResumeOffMain() const& { return detail::OffMainAwaiter<T>(state_); }
  detail::OffMainAwaiter<T> ResumeOffMain() && {
    return detail::OffMainAwaiter<T>(std::move(state_));
  }

 private:
  friend class detail::PromiseBase<T>;
  friend class TaskCompletionSource<T>;
  friend struct detail::TaskAccess;

  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

  // What Result handed out may have been read through this task until now.
  void EndReads() noexcept {
    if (state_) state_->EndReads();
  }

  std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
Task<T> PromiseBase<T>::get_return_object() noexcept {
  return Task<T>(state_);
}

// Type-erased view of a task's state for combinators.
struct TaskAccess {
  template <class T>
  static std::shared_ptr<TaskStateBase> State(const Task<T>& task) {
    return task.state_;
  }
  // A completed task's value as an await of it gives it: moved out when the task was the last
  // holder of its state.
  template <class T>
  static T Take(Task<T>&& task) {
    const std::shared_ptr<TaskState<T>> state = std::move(task.state_);
    return TakeResult(state);
  }
};

template <class T>
inline constexpr bool IsTask = false;
template <class T>
inline constexpr bool IsTask<Task<T>> = true;

}  // namespace detail

}  // namespace platform::async
