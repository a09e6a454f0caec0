#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Connection.h"
#include "platform/core/Value.h"
#include "platform/rx/ICommand.h"

namespace platform::ui {

// Follows an element's command and parameter: the element hears whether the command can execute
// (a boxed bool) now and whenever the command says to ask again, and nothing while it has none.
class CommandFollower {
 public:
  using CanExecuteChanged = std::function<void(std::optional<core::Value>)>;

  explicit CommandFollower(CanExecuteChanged changed);

  // Replaces what is followed; the element hears at once.
  void Follow(std::shared_ptr<rx::ICommand> command, core::Value parameter);
  // Executes the command with its parameter when it can execute.
  void Execute() const;

 private:
  void Report() const;

  CanExecuteChanged changed_;
  std::shared_ptr<rx::ICommand> command_;
  core::Value parameter_;
  core::Connection connection_;
};

}  // namespace platform::ui
