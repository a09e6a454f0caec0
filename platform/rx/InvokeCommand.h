#pragma once

#include <concepts>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/rx/Observable.h"

namespace platform::rx {

// Executes the command with each value as its parameter, but only when it can execute at that
// moment; a value that arrives while it cannot is dropped. Gives the subscription; an execution
// that started runs to its end also when the subscription ends.
template <class Cmd>
auto InvokeCommand(std::shared_ptr<Cmd> command) {
  return [command = std::move(command)]<class T>(const Observable<T>& source) {
    return source.Subscribe([command](const T& value) {
      if (command->CanExecuteNow()) command->Execute(value).Launch();
    });
  };
}

// The same with one fixed parameter for every value.
template <class Cmd, class P>
auto InvokeCommand(std::shared_ptr<Cmd> command, P parameter) {
  return [command = std::move(command),
          parameter = std::move(parameter)]<class T>(const Observable<T>& source) {
    return source.Subscribe([command, parameter](const T&) {
      if (command->CanExecuteNow()) command->Execute(parameter).Launch();
    });
  };
}

namespace detail {

// Executes launch(command, value) for each value the command can take at once; of the values
// that arrive while it cannot, the newest waits for the command to be free again and then runs,
// unless it equals the value this executed last, whose result is then what stands.
template <class T, class Cmd, class Launch>
requires std::equality_comparable<T> core::Connection InvokeLatest(
    const Observable<T>& source, const std::shared_ptr<Cmd>& command, Launch launch) {
  struct State {
    std::mutex Mutex;
    std::optional<T> Pending;
    std::optional<T> Last;
  };
  auto state = std::make_shared<State>();
  // The command's own stream holds this handler, so it holds the command weakly.
  core::Connection freed = command->CanExecuteChanges().Subscribe(
      [state, weak = std::weak_ptr<Cmd>(command), launch](bool canExecute) {
        if (!canExecute) return;
        const std::shared_ptr<Cmd> alive = weak.lock();
        if (!alive) return;
        std::optional<T> next;
        {
          std::lock_guard lock(state->Mutex);
          if (!state->Pending || !alive->CanExecuteNow()) return;
          next.swap(state->Pending);
          if (state->Last == next) return;
          state->Last = next;
        }
        launch(alive, *next);
      });
  core::Connection values = source.Subscribe([state, command, launch](const T& value) {
    {
      std::lock_guard lock(state->Mutex);
      if (!command->CanExecuteNow()) {
        state->Pending = value;
        return;
      }
      state->Pending.reset();
      state->Last = value;
    }
    launch(command, value);
  });
  return core::Connection([freed = std::make_shared<core::Connection>(std::move(freed)),
                           values = std::make_shared<core::Connection>(std::move(values))] {
    values->Disconnect();
    freed->Disconnect();
  });
}

}  // namespace detail

// As InvokeCommand, but a value that arrives while the command cannot execute is kept rather
// than dropped: one value, the newest, never a queue. It is executed once the command can execute
// again, unless it equals the value this executed last.
template <class Cmd>
auto InvokeCommandLatest(std::shared_ptr<Cmd> command) {
  return [command = std::move(command)]<class T>(const Observable<T>& source) {
    return detail::InvokeLatest(source, command,
                                [](const std::shared_ptr<Cmd>& target, const T& value) {
                                  target->Execute(value).Launch();
                                });
  };
}

// The same with one fixed parameter for every value; the values themselves are compared.
template <class Cmd, class P>
auto InvokeCommandLatest(std::shared_ptr<Cmd> command, P parameter) {
  return [command = std::move(command),
          parameter = std::move(parameter)]<class T>(const Observable<T>& source) {
    return detail::InvokeLatest(source, command,
                                [parameter](const std::shared_ptr<Cmd>& target, const T&) {
                                  target->Execute(parameter).Launch();
                                });
  };
}

}  // namespace platform::rx
