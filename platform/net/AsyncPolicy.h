#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace platform::net {

// Which failures a policy acts on.
using FailurePredicate = std::function<bool(const std::exception_ptr& failure)>;

// A resilience policy: runs asynchronous actions under its rule. One object may run many
// executions at once, of any result type, from any thread; state such as an open circuit or
// the bulkhead's slots is shared by all of them.
class AsyncPolicy {
 public:
  using Action = std::function<async::Task<>()>;

  virtual ~AsyncPolicy() = default;

  // Runs action (a callable returning a Task) under the policy; the task carries the action's
  // value or the failure that ended the execution. The policy must outlive the execution.
  template <class F>
  auto ExecuteAsync(F action) -> std::invoke_result_t<F&> {
    using T = typename std::invoke_result_t<F&>::ValueType;
    if constexpr (std::is_void_v<T>) {
      return ExecuteCoreAsync(Action(std::move(action)));
    } else {
      auto slot = std::make_shared<std::optional<T>>();
      Action storing = [action = std::move(action), slot] { return Store<T>(action, slot); };
      return Finish<T>(ExecuteCoreAsync(std::move(storing)), std::move(slot));
    }
  }

  // The untyped execution that every policy implements.
  virtual async::Task<> ExecuteCoreAsync(Action action) = 0;

 private:
  template <class T, class F>
  static async::Task<> Store(F action, std::shared_ptr<std::optional<T>> slot) {
    slot->emplace(co_await action().ResumeOffMain());
  }

  template <class T>
  static async::Task<T> Finish(async::Task<> execution, std::shared_ptr<std::optional<T>> slot) {
    async::TaskCompletionSource<T> source;
    async::Task<T> result = source.GetTask();
    execution.OnCompleted([execution, slot, source = std::move(source)]() mutable {
      if (auto error = execution.Error()) {
        std::move(source).TrySetError(std::move(error));
      } else {
        std::move(source).TrySetResult(std::move(**slot));
      }
    });
    return result;
  }
};

}  // namespace platform::net
