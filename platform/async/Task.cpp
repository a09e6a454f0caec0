#include "platform/async/Task.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/UnobservedTaskError.h"

namespace platform::async::detail {

// The resumptions ResumeHere runs on one thread, one after the other.
struct Trampoline {
  // Handed back by a finishing coroutine, the next to resume last.
  std::vector<std::coroutine_handle<>> Pending;
  void* Running = nullptr;
  // Whether the coroutine running is completing its task, so that its awaiters wait in Pending.
  bool Finishing = false;
};

namespace {

constexpr std::string_view ContinuationSender = "Task continuation";

// The innermost ResumeHere running on this thread.
thread_local Trampoline* currentTrampoline = nullptr;

}  // namespace

void ResumeHere(std::coroutine_handle<> handle) {
  if (currentTrampoline && currentTrampoline->Finishing) {
    currentTrampoline->Pending.push_back(handle);
    return;
  }
  Trampoline trampoline;
  trampoline.Pending.push_back(handle);
  struct Restore {
    Trampoline* Outer;
    ~Restore() { currentTrampoline = Outer; }
  } restore{std::exchange(currentTrampoline, &trampoline)};
  while (!trampoline.Pending.empty()) {
    const std::coroutine_handle<> next = trampoline.Pending.back();
    trampoline.Pending.pop_back();
    trampoline.Running = next.address();
    trampoline.Finishing = false;
    next.resume();
  }
}

FinishingScope::FinishingScope(std::coroutine_handle<> finishing) noexcept
    : trampoline_(currentTrampoline && currentTrampoline->Running == finishing.address()
                      ? currentTrampoline
                      : nullptr) {
  if (!trampoline_) return;
  trampoline_->Finishing = true;
  firstHandedBack_ = trampoline_->Pending.size();
}

FinishingScope::~FinishingScope() {
  if (!trampoline_) return;
  trampoline_->Finishing = false;
  // Taken from the back: reversed, they resume in the order they awaited, each before the next.
  std::reverse(trampoline_->Pending.begin() + static_cast<std::ptrdiff_t>(firstHandedBack_),
               trampoline_->Pending.end());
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
    if (!IsCompleted()) {
      continuations_.push_back(std::move(callback));
      return;
    }
  }
  RunReportingUnhandled(ContinuationSender, callback);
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
  completed_.store(true, std::memory_order_release);
  std::vector<std::function<void()>> continuations = std::move(continuations_);
  continuations_.clear();
  lock.unlock();
  return PendingContinuations(std::move(continuations), continuationThread_);
}

void PendingContinuations::Run() {
  for (auto& callback : callbacks_) {
    if (thread_ == ContinuationThread::ThreadPool) {
      ThreadPool::Shared().Post([callback = std::move(callback)] {
        RunReportingUnhandled(ContinuationSender, callback);
      });
    } else {
      RunReportingUnhandled(ContinuationSender, callback);
    }
  }
}

}  // namespace platform::async::detail
