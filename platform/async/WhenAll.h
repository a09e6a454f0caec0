#pragma once

#include <memory>
#include <vector>

#include "platform/async/Task.h"

namespace platform::async {

namespace detail {
Task<> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states);
}  // namespace detail

// Completes once every task has completed. When any failed, it fails with an AggregateError of
// all the failures in task order (which counts them as observed); the values stay readable
// through the tasks themselves. An empty list completes at once.
template <class T>
Task<> WhenAll(const std::vector<Task<T>>& tasks) {
  std::vector<std::shared_ptr<detail::TaskStateBase>> states;
  states.reserve(tasks.size());
  for (const auto& task : tasks) states.push_back(detail::TaskAccess::State(task));
  return detail::WhenAllStates(std::move(states));
}

// The same for tasks of different value types.
template <class... T>
Task<> WhenAll(const Task<T>&... tasks) {
  return detail::WhenAllStates({detail::TaskAccess::State(tasks)...});
}

}  // namespace platform::async
