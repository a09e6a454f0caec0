#pragma once

#include <memory>
#include <utility>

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

}  // namespace platform::rx
