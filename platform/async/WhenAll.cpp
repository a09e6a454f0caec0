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
  for (const auto& state : join->States) {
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
