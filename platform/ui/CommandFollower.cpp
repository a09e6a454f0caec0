/*
 * Keeps one subscription to the current command and reports whether it can execute with the stored
 * parameter. The subscription captures this follower, so the follower must stay in place while
 * connected.
 */
#include "platform/ui/CommandFollower.h"

#include <utility>

namespace platform::ui {

CommandFollower::CommandFollower(CanExecuteChanged changed) : changed_(std::move(changed)) {}

void CommandFollower::Follow(std::shared_ptr<rx::ICommand> command, core::Value parameter) {
  // Cut first, so that the old command can no longer trigger reports.
  connection_.Disconnect();
  command_ = std::move(command);
  parameter_ = std::move(parameter);
  if (command_) {
    connection_ = command_->CanExecuteChanged().Subscribe(
        [this](const rx::CanExecuteChangedArgs&) { Report(); });
  }
  Report();
}

void CommandFollower::Execute() const {
  if (command_ && command_->CanExecute(parameter_)) command_->Execute(parameter_);
}

void CommandFollower::Report() const {
  if (!command_) {
    changed_(std::optional<core::Value>());
    return;
  }
  changed_(core::Value(command_->CanExecute(parameter_)));
}

}  // namespace platform::ui
