#include "platform/async/WhenAll.h"

#include <atomic>

#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Error.h"

namespace platform::async::detail {

Task<> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states) {
  if (states.empty()) return Task<>::Completed();
  struct Join {
    std::vector<std::shared_ptr<TaskStateBase>> States;
    std::atomic<std::size_t> Remaining;
    TaskCompletionSource<> Source;
  };
  auto join = std::make_shared<Join>();
  join->States = std::move(states);
  join->Remaining = join->States.size();
  const Task<> all = join->Source.GetTask();
  // The last registration can complete the join, here or on the thread that completes its task,
  // and the join then clears its list: walk a count taken first, and hold each state through its
  // own registration.
  const std::size_t count = join->States.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<TaskStateBase> state = join->States[i];
    state->OnCompleted([join] {
      if (join->Remaining.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
      std::vector<std::exception_ptr> failures;
      for (const auto& each : join->States) {
        if (auto error = each->ObserveError()) failures.push_back(std::move(error));
      }
      // Let go of the tasks first: an awaiter resumed in here takes their values, not copies.
      join->States.clear();
      if (failures.empty()) {
        join->Source.TrySetResult();
      } else {
        join->Source.TrySetError(
            std::make_exception_ptr(core::AggregateError(std::move(failures))));
      }
    });
  }
  return all;
}

}  // namespace platform::async::detail
