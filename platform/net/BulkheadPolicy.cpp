/*
 * Admits, queues or refuses executions by counters and a queue that all executions of one policy
 * share under a mutex. An execution takes a free slot or waits on a task of its own, runs its
 * action outside the lock, and then gives the slot back through Release, which wakes the next in
 * line.
 */
#include "platform/net/BulkheadPolicy.h"

#include <optional>

#include "platform/core/Error.h"
#include "platform/net/PolicyErrors.h"

namespace platform::net {

BulkheadPolicy::BulkheadPolicy(int maxParallelization, int maxQueuingActions)
    : slots_(std::make_shared<Slots>()) {
  if (maxParallelization < 1) throw core::ArgumentOutOfRangeError("maxParallelization");
  if (maxQueuingActions < 0) throw core::ArgumentOutOfRangeError("maxQueuingActions");
  slots_->MaxParallelization = maxParallelization;
  slots_->MaxQueuing = maxQueuingActions;
}

int BulkheadPolicy::RunningCount() const {
  std::lock_guard lock(slots_->Mutex);
  return slots_->Running;
}

int BulkheadPolicy::QueuedCount() const {
  std::lock_guard lock(slots_->Mutex);
  return static_cast<int>(slots_->Waiting.size());
}

async::Task<> BulkheadPolicy::ExecuteCoreAsync(Action action) {
  return Run(slots_, std::move(action));
}

// Running stays unchanged when a slot is handed over, so a newcomer cannot slip in between the
// release and the waiter's start.
void BulkheadPolicy::Slots::Release() {
  std::optional<async::TaskCompletionSource<>> next;
  {
    std::lock_guard lock(Mutex);
    if (Waiting.empty()) {
      --Running;
      return;
    }
    // The slot passes straight to the longest waiting execution.
    next = std::move(Waiting.front());
    Waiting.pop_front();
  }
  // Completed outside the lock, because code resumed by it may need the same mutex.
  next->TrySetResult();
}

// Takes the slots by shared pointer, so they live as long as the execution does. With limits 2 and
// 1, two executions run, a third waits and a fourth is refused.
async::Task<> BulkheadPolicy::Run(std::shared_ptr<Slots> slots, Action action) {
  std::optional<async::Task<>> turn;
  {
    std::lock_guard lock(slots->Mutex);
    if (slots->Running < slots->MaxParallelization) {
      ++slots->Running;
    } else if (static_cast<int>(slots->Waiting.size()) < slots->MaxQueuing) {
      slots->Waiting.emplace_back();
      turn = slots->Waiting.back().GetTask();
    } else {
      throw BulkheadRejectedError();
    }
  }
  // A resumed waiter does not count itself: it inherits the slot of the execution that ended.
  if (turn) co_await turn->ResumeOffMain();

  std::exception_ptr failure;
  try {
    co_await action().ResumeOffMain();
  } catch (...) {
    failure = std::current_exception();
  }
  // Must be reached on failure too, or the slot would be lost for good; hence the exception is
  // held until after it.
  slots->Release();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform::net
