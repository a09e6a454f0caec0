#include "platform/async/Task.h"

#include <string_view>

#include "platform/async/MainLoop.h"
#include "platform/async/ThreadPool.h"
#include "platform/async/UnhandledError.h"
#include "platform/async/UnobservedTaskError.h"

namespace platform::async::detail {
namespace {

constexpr std::string_view ContinuationSender = "Task continuation";

}  // namespace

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
  std::unique_lock lock(mutex_);
  if (IsCompleted()) return false;
  error_ = std::move(error);
  Finish(std::move(lock));
  return true;
}

void TaskStateBase::Finish(std::unique_lock<std::mutex> lock) {
  completed_.store(true, std::memory_order_release);
  std::vector<std::function<void()>> continuations = std::move(continuations_);
  continuations_.clear();
  lock.unlock();
  for (auto& continuation : continuations) {
    if (continuationThread_ == ContinuationThread::ThreadPool) {
      ThreadPool::Shared().Post([continuation = std::move(continuation)] {
        RunReportingUnhandled(ContinuationSender, continuation);
      });
    } else {
      RunReportingUnhandled(ContinuationSender, continuation);
    }
  }
}

}  // namespace platform::async::detail
