/*
 * Hands out a limited number of units to tasks. A wait takes a free unit under the lock and
 * returns a finished task, or joins the queue in Line with a completion source. Release passes its
 * unit to the front waiter or raises the count. A timeout and a release may compete for one
 * waiter; whichever removes it from the queue under the mutex completes it, so it is completed
 * only once.
 */
#include "platform/async/AsyncSemaphore.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>

#include "platform/async/Delay.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Error.h"

namespace platform::async {

struct AsyncSemaphore::Line {
  // The second form is a wait with a limit, told whether it took the unit.
  using Source = std::variant<TaskCompletionSource<>, TaskCompletionSource<bool>>;

  struct Waiter {
    uint64_t Id;
    Source Taken;

    void Complete() {
      if (auto* plain = std::get_if<TaskCompletionSource<>>(&Taken)) {
        plain->SetResult();
      } else {
        std::get<TaskCompletionSource<bool>>(Taken).SetResult(true);
      }
    }
  };

  Line(int initialCount, int maximumCount) : MaximumCount(maximumCount), Count(initialCount) {}

  // Takes a free unit, or puts the waiter at the end of the line: none when it took a unit, else
  // the waiter's id.
  std::optional<uint64_t> TakeOrJoin(Source taken) {
    std::lock_guard lock(Mutex);
    // A free unit implies an empty queue: waiters join only at a count of 0, and Release raises
    // the count only when nobody waits. A newcomer therefore cannot overtake.
    if (Count > 0) {
      --Count;
      return std::nullopt;
    }
    // Ids are not reused, so a late timer cannot remove another waiter.
    const uint64_t id = NextId++;
    Waiters.push_back({id, std::move(taken)});
    return id;
  }

  // Takes the waiter out of the line unless it was served before.
  std::optional<Waiter> Leave(uint64_t id) {
    std::lock_guard lock(Mutex);
    const auto found = std::find_if(Waiters.begin(), Waiters.end(),
                                    [id](const Waiter& waiter) { return waiter.Id == id; });
    // Release has already popped this waiter, and the timer then has nothing to do.
    if (found == Waiters.end()) return std::nullopt;
    Waiter left = std::move(*found);
    Waiters.erase(found);
    return left;
  }

  const int MaximumCount;
  mutable std::mutex Mutex;
  int Count;
  uint64_t NextId = 0;
  std::deque<Waiter> Waiters;
};

AsyncSemaphore::AsyncSemaphore(int initialCount, int maximumCount) {
  if (maximumCount <= 0) throw core::ArgumentOutOfRangeError("maximumCount");
  if (initialCount < 0 || initialCount > maximumCount) {
    throw core::ArgumentOutOfRangeError("initialCount");
  }
  line_ = std::make_shared<Line>(initialCount, maximumCount);
}

Task<> AsyncSemaphore::WaitAsync() {
  TaskCompletionSource<> taken;
  if (!line_->TakeOrJoin(taken)) return Task<>::Completed();
  return taken.GetTask();
}

Task<bool> AsyncSemaphore::WaitAsync(core::TimeSpan limit) {
  if (limit < core::TimeSpan::Zero()) throw core::ArgumentOutOfRangeError("limit");
  TaskCompletionSource<bool> taken;
  const std::optional<uint64_t> id = line_->TakeOrJoin(taken);
  if (!id) return Task<bool>::FromResult(true);
  // The weak pointer keeps a pending timer from holding the line alive. A limit of zero still
  // takes a free unit first.
  Delay(limit).OnCompleted([line = std::weak_ptr<Line>(line_), id = *id] {
    const auto alive = line.lock();
    if (!alive) return;
    if (std::optional<Line::Waiter> left = alive->Leave(id)) {
      std::get<TaskCompletionSource<bool>>(left->Taken).SetResult(false);
    }
  });
  return taken.GetTask();
}

void AsyncSemaphore::Release() {
  std::optional<Line::Waiter> next;
  {
    std::lock_guard lock(line_->Mutex);
    if (line_->Waiters.empty()) {
      // With a maximum of 1, a second release in a row throws here. When someone waits, the count
      // stays at 0 and the unit passes straight on.
      if (line_->Count >= line_->MaximumCount) {
        throw core::InvalidOperationError(
            "Adding the specified count to the semaphore would cause it to exceed its maximum "
            "count.");
      }
      ++line_->Count;
      return;
    }
    next = std::move(line_->Waiters.front());
    line_->Waiters.pop_front();
  }
  // Completed outside the lock: the waiter's continuation may run right here.
  next->Complete();
}

int AsyncSemaphore::CurrentCount() const {
  std::lock_guard lock(line_->Mutex);
  return line_->Count;
}

}  // namespace platform::async
