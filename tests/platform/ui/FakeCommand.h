/*
 * Gives tests an in-memory command whose execution parameters collect in a public vector for later
 * comparison.
 */
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/rx/ICommand.h"

namespace platform::ui::testing {

// A command whose can-execute state the test switches; it records every execution.
class FakeCommand final : public rx::ICommand {
 public:
  bool CanExecute(const core::Value&) const override { return enabled_; }
  // Records the call even while disabled; asking CanExecute first is left to the caller.
  void Execute(const core::Value& parameter) override { executions.push_back(parameter); }
  core::Event<rx::CanExecuteChangedArgs>& CanExecuteChanged() override { return changed_; }

  void SetEnabled(bool enabled) {
    enabled_ = enabled;
    // Raised even when the state stays as it was.
    changed_.Raise({});
  }
  std::vector<core::Value> executions;

 private:
  bool enabled_ = true;
  core::Event<rx::CanExecuteChangedArgs> changed_;
};

}  // namespace platform::ui::testing
