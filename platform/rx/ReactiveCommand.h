#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/CancellationTokenSource.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/core/Event.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/CommandOptions.h"
#include "platform/rx/Execution.h"
#include "platform/rx/ICommand.h"
#include "platform/rx/IScheduler.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Schedulers.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"
#include "platform/rx/UnobservedError.h"
#include "platform/rx/ValueBoxing.h"

namespace platform::rx {

namespace detail {
template <class T>
inline constexpr bool IsAsyncTask = false;
template <class T>
inline constexpr bool IsAsyncTask<async::Task<T>> = true;
}  // namespace detail

// A command made from a synchronous or asynchronous function. Each execution runs the function;
// the command publishes every result, every failure and whether executions run. An explicit
// execution always runs, also while the command cannot execute; the command cannot execute while
// any execution runs. Destroying the command cancels the tokens of the executions still running.
template <class P = Unit, class R = Unit>
class ReactiveCommand final : public ICommand {
 public:
  using Body = std::function<async::Task<R>(P, async::CancellationToken)>;

  // The function may take (parameter, cancellation token), (parameter), (token) or nothing and
  // may return R, nothing (for R = Unit), a Task<R> or a Task<> (for R = Unit). Each execution
  // gets its own copy of the parameter, which lives until the execution ends, also when the
  // function takes it by reference.
  template <class F>
  static std::shared_ptr<ReactiveCommand> Create(F function, CommandOptions options = {}) {
    return std::shared_ptr<ReactiveCommand>(
        new ReactiveCommand(Adapt(std::move(function)), std::move(options)));
  }

  ReactiveCommand(const ReactiveCommand&) = delete;
  ReactiveCommand& operator=(const ReactiveCommand&) = delete;
  ~ReactiveCommand() override {
    state_->Condition.Disconnect();
    std::map<uint64_t, async::CancellationTokenSource> running;
    {
      std::lock_guard lock(state_->Mutex);
      state_->Destroyed = true;
      running.swap(state_->Cancellations);
    }
    for (auto& [id, cancellation] : running) cancellation.Cancel();
  }

  // One execution: the result (a unit for commands without one) then completion, or the
  // failure. The body starts on the subscribing thread when subscribed or awaited.
  Execution<R> Execute() { return Prepare(P{}); }
  template <class U>
  requires(std::is_convertible_v<U&&, P> && !std::is_same_v<std::remove_cvref_t<U>, core::Value>)
      Execution<R> Execute(U&& parameter) {
    return Prepare(P(std::forward<U>(parameter)));
  }

  // The value of every successful execution.
  Observable<R> Results() const { return state_->Results; }
  // Every failure of an execution or of the can-execute condition, once each. A failure that
  // reaches no subscriber here is logged and reported as unhandled.
  Observable<std::exception_ptr> Errors() const { return state_->Errors; }
  // Subscribes the handler to Errors for as long as the command or one of its executions lives,
  // so that a failure that comes once the command's owner is gone still reaches it. The handler
  // must hold nothing that holds the command.
  void HandleErrors(std::function<void(std::exception_ptr)> handler) {
    core::Connection connection = state_->Errors.Subscribe(std::move(handler));
    std::lock_guard lock(state_->Mutex);
    state_->ErrorHandlers.push_back(std::move(connection));
  }
  // Whether any execution runs: the current state at once, then each change.
  Observable<bool> IsExecuting() const { return state_->Executing; }
  bool IsExecutingNow() const {
    std::lock_guard lock(state_->Mutex);
    return state_->Running > 0;
  }
  // Whether the command can execute: the current state at once, then each change.
  Observable<bool> CanExecuteChanges() const { return state_->CanExecute; }
  bool CanExecuteNow() const {
    std::lock_guard lock(state_->Mutex);
    return state_->ConditionHolds && state_->Running == 0;
  }

  bool CanExecute(const core::Value&) const override { return CanExecuteNow(); }
  // Starts an execution with the boxed parameter without waiting for it; its result and failure
  // reach the command's streams alone.
  void Execute(const core::Value& parameter) override {
    P unboxed = [&] {
      if constexpr (std::is_same_v<P, Unit>) {
        return Unit{};
      } else {
        return Unbox<P>(parameter);
      }
    }();
    Run(state_, std::move(unboxed), {});
  }
  core::Event<CanExecuteChangedArgs>& CanExecuteChanged() override {
    return state_->CanExecuteChangedEvent;
  }

 private:
  using Done = std::function<void(const std::optional<R>&, std::exception_ptr)>;

  Execution<R> Prepare(P parameter) const {
    auto state = state_;
    return Execution<R>(
        [state, parameter](Observer<R> observer) {
          return Run(state, parameter,
                     [observer](const std::optional<R>& result, std::exception_ptr error) {
                       if (error) {
                         observer.OnError(error);
                       } else {
                         observer.OnNext(*result);
                         observer.OnCompleted();
                       }
                     });
        },
        [state, parameter] {
          async::TaskCompletionSource<R> completion;
          Run(state, parameter, {},
              [completion](const std::optional<R>& result, std::exception_ptr error) mutable {
                if (error) {
                  completion.TrySetError(error);
                } else {
                  completion.TrySetResult(*result);
                }
              });
          return completion.GetTask();
        });
  }

  struct State {
    State() = default;
    Body Function;
    SchedulerPtr Output;
    mutable std::mutex Mutex;
    int Running = 0;
    // The running executions' cancellations, which the command's destruction cancels.
    std::map<uint64_t, async::CancellationTokenSource> Cancellations;
    uint64_t NextExecution = 0;
    bool Destroyed = false;
    bool ConditionHolds = true;
    // Every change of the state is numbered when it happens and published in that order; a
    // change that reaches the output after a later one is skipped.
    uint64_t ChangeNumber = 0;
    uint64_t PublishedNumber = 0;
    bool ReportedExecuting = false;
    bool ReportedCanExecute = true;
    Subject<R> Results;
    Subject<std::exception_ptr> Errors;
    BehaviorSubject<bool> Executing{false};
    BehaviorSubject<bool> CanExecute{true};
    core::Event<CanExecuteChangedArgs> CanExecuteChangedEvent;
    core::Connection Condition;
    std::vector<core::Connection> ErrorHandlers;
  };

  ReactiveCommand(Body function, CommandOptions options) : state_(std::make_shared<State>()) {
    state_->Function = std::move(function);
    state_->Output = options.OutputScheduler ? options.OutputScheduler : Schedulers::MainThread();
    if (options.CanExecute) {
      {
        std::lock_guard lock(state_->Mutex);
        state_->ConditionHolds = false;
      }
      std::weak_ptr<State> weak = state_;
      state_->Condition = options.CanExecute->Subscribe(
          [weak](bool holds) {
            if (auto state = weak.lock()) SetCondition(state, holds);
          },
          [weak](std::exception_ptr error) {
            auto state = weak.lock();
            if (!state) return;
            SetCondition(state, false);
            state->Output->Schedule([state, error] { PublishError(*state, error); });
          });
    }
    // Nobody can have subscribed yet: this only sets the state a first subscriber gets.
    bool initial = false;
    {
      std::lock_guard lock(state_->Mutex);
      initial = state_->ConditionHolds;
      state_->ReportedCanExecute = initial;
    }
    state_->CanExecute.OnNext(initial);
  }

  struct Snapshot {
    uint64_t Number;
    bool Executing;
    bool CanExecute;
  };

  // Takes the state after a change; call with the mutex held.
  static Snapshot Take(State& state) {
    const bool executing = state.Running > 0;
    return Snapshot{++state.ChangeNumber, executing, state.ConditionHolds && !executing};
  }

  static void SetCondition(const std::shared_ptr<State>& state, bool holds) {
    Snapshot snapshot{};
    {
      std::lock_guard lock(state->Mutex);
      state->ConditionHolds = holds;
      snapshot = Take(*state);
    }
    state->Output->Schedule([state, snapshot] { PublishState(*state, snapshot); });
  }

  // Runs on the output scheduler: reports what changed with this snapshot.
  static void PublishState(State& state, Snapshot snapshot) {
    bool executingChanged = false;
    bool canExecuteChanged = false;
    const bool executing = snapshot.Executing;
    const bool canExecute = snapshot.CanExecute;
    {
      std::lock_guard lock(state.Mutex);
      if (snapshot.Number <= state.PublishedNumber) return;
      state.PublishedNumber = snapshot.Number;
      executingChanged = executing != state.ReportedExecuting;
      canExecuteChanged = canExecute != state.ReportedCanExecute;
      state.ReportedExecuting = executing;
      state.ReportedCanExecute = canExecute;
    }
    if (executingChanged) state.Executing.OnNext(executing);
    if (canExecuteChanged) {
      state.CanExecute.OnNext(canExecute);
      state.CanExecuteChangedEvent.Raise(CanExecuteChangedArgs{});
    }
  }

  static void PublishError(State& state, std::exception_ptr error) {
    if (state.Errors.HasObservers()) {
      state.Errors.OnNext(error);
    } else {
      ReportUnobservedError(error, "command");
    }
  }

  // Starts one execution. Scheduled delivery (to the streams and then to the subscriber) runs on
  // the output scheduler; direct completion happens on the completing thread after the
  // delivery was scheduled, so an awaiter resumed on the same queue runs after the streams.
  static Disposable Run(const std::shared_ptr<State>& state, P parameter, Done scheduled,
                        Done direct = {}) {
    async::CancellationTokenSource cancellation;
    Snapshot started{};
    uint64_t execution = 0;
    bool commandGone = false;
    {
      std::lock_guard lock(state->Mutex);
      ++state->Running;
      started = Take(*state);
      execution = state->NextExecution++;
      commandGone = state->Destroyed;
      if (!commandGone) state->Cancellations.emplace(execution, cancellation);
    }
    if (commandGone) cancellation.Cancel();
    state->Output->Schedule([state, started] { PublishState(*state, started); });
    async::Task<R> task = [&] {
      try {
        return state->Function(std::move(parameter), cancellation.Token());
      } catch (...) {
        return async::Task<R>::FromError(std::current_exception());
      }
    }();
    task.OnCompleted(
        [state, task, execution, scheduled = std::move(scheduled), direct = std::move(direct)] {
          std::exception_ptr error = task.Error();
          std::optional<R> result;
          if (!error) result.emplace(task.Result());
          Snapshot ended{};
          {
            std::lock_guard lock(state->Mutex);
            --state->Running;
            ended = Take(*state);
            state->Cancellations.erase(execution);
          }
          state->Output->Schedule([state, ended, result, error, scheduled] {
            PublishState(*state, ended);
            if (error) {
              PublishError(*state, error);
            } else {
              state->Results.OnNext(*result);
            }
            if (scheduled) scheduled(result, error);
          });
          if (direct) direct(result, error);
        });
    return Disposable([cancellation]() mutable { cancellation.Cancel(); });
  }

  template <class F>
  static Body Adapt(F function) {
    return [function = std::move(function)](P parameter, async::CancellationToken token) mutable {
      auto call = [&](P& value) -> decltype(auto) {
        if constexpr (std::is_invocable_v<F&, P&&, async::CancellationToken>) {
          return function(std::move(value), token);
        } else if constexpr (std::is_invocable_v<F&, P&&>) {
          return function(std::move(value));
        } else if constexpr (std::is_invocable_v<F&, async::CancellationToken>) {
          return function(token);
        } else {
          return function();
        }
      };
      using Out = std::decay_t<decltype(call(parameter))>;
      if constexpr (std::is_void_v<Out>) {
        static_assert(std::is_same_v<R, Unit>, "a function without result makes a Unit command");
        call(parameter);
        return async::Task<R>::FromResult(Unit{});
      } else if constexpr (detail::IsAsyncTask<Out>) {
        static_assert(std::is_same_v<Out, async::Task<R>> ||
                          (std::is_same_v<Out, async::Task<void>> && std::is_same_v<R, Unit>),
                      "the task's value must be the command's result, or none for a Unit command");
        if constexpr (std::is_same_v<P, Unit>) {
          return ToResultTask(call(parameter));
        } else {
          // A function taking the parameter by reference may read it after it first suspends.
          auto kept = std::make_shared<P>(std::move(parameter));
          async::Task<R> task = ToResultTask(call(*kept));
          task.OnCompleted([kept] {});
          return task;
        }
      } else {
        return async::Task<R>::FromResult(R(call(parameter)));
      }
    };
  }

  template <class Out>
  static async::Task<R> ToResultTask(Out task) {
    if constexpr (std::is_same_v<Out, async::Task<void>>) {
      return ToUnit(std::move(task));
    } else {
      return task;
    }
  }

  static async::Task<Unit> ToUnit(async::Task<void> task) {
    async::TaskCompletionSource<Unit> completion;
    task.OnCompleted([task, completion]() mutable {
      if (std::exception_ptr error = task.Error()) {
        completion.TrySetError(error);
      } else {
        completion.TrySetResult(Unit{});
      }
    });
    return completion.GetTask();
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform::rx
