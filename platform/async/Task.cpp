/*
 * Completes task states and runs what waits on them. A completion stores its outcome under the
 * state's mutex, Finish takes the continuations out, and RunEach runs them once the mutex is
 * released, here or on the pool. Coroutines resumed inline share a thread-local trampoline:
 * RunContinuation marks whether a resumption may be put off, and the loop in ResumeHere picks it
 * up.
 */
#include "platform/async/Task.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/UnobservedTaskError.h"

namespace platform::async::detail {

namespace {

constexpr std::string_view ContinuationSender = "Task continuation";

// The resumptions one ResumeHere runs on its thread, one after the other.
struct Trampoline {
  std::coroutine_handle<> Next;
  void* Running = nullptr;
  // Set while the last continuation of the running coroutine's own task runs: nothing of that
  // coroutine is left to run after it, so its resumption may wait for the coroutine to return.
  bool MayHandBack = false;
};

// The innermost ResumeHere running on this thread.
thread_local Trampoline* currentTrampoline = nullptr;

void RunContinuation(const std::function<void()>& callback, bool mayHandBack) {
  Trampoline* const trampoline = currentTrampoline;
  if (!trampoline) {
    RunReportingUnhandled(ContinuationSender, callback);
    return;
  }
  const bool outer = std::exchange(trampoline->MayHandBack, mayHandBack);
  RunReportingUnhandled(ContinuationSender, callback);
  trampoline->MayHandBack = outer;
}

}  // namespace

void ResumeHere(std::coroutine_handle<> handle) {
  Trampoline* const outer = currentTrampoline;
  // There is room for one waiting resumption; with the slot taken or the flag off, a nested loop
  // runs the handle before this call returns.
  if (outer && outer->MayHandBack && !outer->Next) {
    outer->Next = handle;
    return;
  }
  Trampoline trampoline{handle};
  currentTrampoline = &trampoline;
  while (trampoline.Next) {
    // Emptied before resuming, so the coroutine can leave its own awaiter here. If C awaits B and
    // B awaits A, resuming A leaves B in Next, then B leaves C, each starting after the one before
    // has returned.
    const std::coroutine_handle<> next = std::exchange(trampoline.Next, nullptr);
    trampoline.Running = next.address();
    next.resume();
  }
  currentTrampoline = outer;
}

bool OnMainThread() { return MainLoop::IsMainThread(); }

void ResumeOnMainLoop(std::coroutine_handle<> handle) {
  MainLoop::Instance().Post([handle] { handle.resume(); });
}

void ResumeOnThreadPool(std::coroutine_handle<> handle) {
  ThreadPool::Shared().Post([handle] { handle.resume(); });
}

TaskStateBase::~TaskStateBase() {
  if (error_ && !observed_.load(std::memory_order_acquire)) ReportUnobserved(error_);
}

std::exception_ptr TaskStateBase::PeekError() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::exception_ptr TaskStateBase::ObserveError() {
  observed_.store(true, std::memory_order_release);
  return PeekError();
}

void TaskStateBase::OnCompleted(std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    // Checked under the mutex Finish holds while taking the list, so a callback is either in that
    // list or runs below, never both.
    if (!IsCompleted()) {
      continuations_.push_back(std::move(callback));
      return;
    }
  }
  RunContinuation(callback, false);
}

bool TaskStateBase::TrySetError(std::exception_ptr error) {
  auto continuations = CompleteWithError(std::move(error));
  if (!continuations) return false;
  continuations->Run();
  return true;
}

std::optional<PendingContinuations> TaskStateBase::CompleteWithError(std::exception_ptr error) {
  std::unique_lock lock(mutex_);
  if (IsCompleted()) return std::nullopt;
  error_ = std::move(error);
  return Finish(std::move(lock));
}

PendingContinuations TaskStateBase::Finish(std::unique_lock<std::mutex> lock) {
  // Set after the outcome is written, so a thread that sees completion without the mutex also sees
  // the value or error.
  completed_.store(true, std::memory_order_release);
  std::vector<std::function<void()>> continuations = std::move(continuations_);
  continuations_.clear();
  lock.unlock();
  return PendingContinuations(std::move(continuations), continuationThread_);
}

void PendingContinuations::RunEach(std::coroutine_handle<> finishing) {
  const bool resumedHere =
      finishing && currentTrampoline && currentTrampoline->Running == finishing.address();
  for (std::size_t i = 0; i < callbacks_.size(); ++i) {
    if (thread_ == ContinuationThread::ThreadPool) {
      ThreadPool::Shared().Post([callback = std::move(callbacks_[i])] {
        RunReportingUnhandled(ContinuationSender, callback);
      });
    } else {
      // Of three callbacks, only the third may put off its resumption; the first two must finish
      // before the next starts, which keeps the order.
      RunContinuation(callbacks_[i], resumedHere && i + 1 == callbacks_.size());
    }
  }
}

}  // namespace platform::async::detail
