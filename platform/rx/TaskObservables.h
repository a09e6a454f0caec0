#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Detach.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/WhenAll.h"
#include "platform/core/Error.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace platform::rx {

namespace detail {
template <class T>
using ValueOrUnit = std::conditional_t<std::is_void_v<T>, Unit, T>;
}  // namespace detail

// The task's value (a unit for a task without value), then completion; or its failure. Delivered
// on the thread that completes the task, or at once when it already has.
template <class T>
Observable<detail::ValueOrUnit<T>> FromTask(async::Task<T> task) {
  using R = detail::ValueOrUnit<T>;
  return Observable<R>([task](Observer<R> observer) {
    task.OnCompleted([task, observer] {
      if (std::exception_ptr error = task.Error()) {
        observer.OnError(error);
        return;
      }
      if constexpr (std::is_void_v<T>) {
        observer.OnNext(Unit{});
      } else {
        observer.OnNext(task.Result());
      }
      observer.OnCompleted();
    });
    return Disposable();
  });
}

// Starts the asynchronous function now, once; every subscriber gets its one outcome.
template <class F>
auto StartAsync(F function) {
  return FromTask(function());
}

// One unit once every task has completed; fails with the aggregate of their failures.
template <class T>
Observable<Unit> WhenAllCompleted(const std::vector<async::Task<T>>& tasks) {
  return FromTask(async::WhenAll(tasks));
}

// The last value once the source completes; a source that completes without a value fails with
// InvalidOperationError.
template <class T>
async::Task<T> LastAsync(const Observable<T>& source) {
  struct State {
    std::mutex Mutex;
    std::optional<T> Last;
    // Lives as long as the source may still deliver, as the source holds the state.
    core::Connection Subscription;
  };
  auto state = std::make_shared<State>();
  async::TaskCompletionSource<T> completion;
  state->Subscription = source.Subscribe(
      [state](const T& value) {
        std::lock_guard lock(state->Mutex);
        state->Last = value;
      },
      [completion](std::exception_ptr error) mutable { completion.TrySetError(error); },
      [state, completion]() mutable {
        std::optional<T> last;
        {
          std::lock_guard lock(state->Mutex);
          last.swap(state->Last);
        }
        if (last) {
          completion.TrySetResult(std::move(*last));
        } else {
          completion.TrySetError(std::make_exception_ptr(
              core::InvalidOperationError("Sequence contains no elements.")));
        }
      });
  return completion.GetTask();
}

// The first value, then the subscription ends; fails like LastAsync when there is none.
template <class T>
async::Task<T> FirstAsync(const Observable<T>& source) {
  struct State {
    std::mutex Mutex;
    core::Connection Subscription;
    bool Done = false;
  };
  auto state = std::make_shared<State>();
  async::TaskCompletionSource<T> completion;
  core::Connection connection = source.Subscribe(
      [completion, state](const T& value) mutable {
        if (!completion.TrySetResult(value)) return;
        core::Connection ended;
        std::lock_guard lock(state->Mutex);
        state->Done = true;
        ended = std::move(state->Subscription);
      },
      [completion](std::exception_ptr error) mutable { completion.TrySetError(error); },
      [completion]() mutable {
        completion.TrySetError(
            std::make_exception_ptr(core::InvalidOperationError("Sequence contains no elements.")));
      });
  {
    std::lock_guard lock(state->Mutex);
    // Kept until the first value; the source holds the state until then.
    if (!state->Done) state->Subscription = std::move(connection);
  }
  return completion.GetTask();
}

// co_await source: the last value, or the failure.
template <class T>
auto operator co_await(const Observable<T>& source) {
  return LastAsync(source).operator co_await();
}

// Runs the asynchronous handler for every value without waiting for it; a handler's failure is
// reported as unhandled and never ends the process.
template <class T, class F>
core::Connection SubscribeAsync(const Observable<T>& source, F handler, std::string origin) {
  return source.Subscribe(
      [handler = std::move(handler), origin = std::move(origin)](const T& value) {
        std::optional<decltype(handler(value))> started;
        try {
          started.emplace(handler(value));
        } catch (...) {
          async::ReportUnhandled(origin, std::current_exception());
          return;
        }
        async::Detach(*started, origin);
      });
}

}  // namespace platform::rx
