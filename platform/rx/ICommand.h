#pragma once

#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace platform::rx {

struct CanExecuteChangedArgs {};

// What buttons, toolbar items and gestures use of a command: can it execute now, execute it
// without waiting, and when to ask again.
class ICommand {
 public:
  virtual ~ICommand() = default;

  virtual bool CanExecute(const core::Value& parameter) const = 0;
  virtual void Execute(const core::Value& parameter) = 0;
  virtual core::Event<CanExecuteChangedArgs>& CanExecuteChanged() = 0;
};

}  // namespace platform::rx
