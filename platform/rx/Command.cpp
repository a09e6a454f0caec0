/*
 * Forwards to the stored handler and test; without a test it can always execute, and Execute never
 * asks.
 */
#include "platform/rx/Command.h"

namespace platform::rx {

bool Command::CanExecute(const core::Value& parameter) const {
  return !canExecute_ || canExecute_(parameter);
}

void Command::Execute(const core::Value& parameter) { handler_(parameter); }

void Command::ChangeCanExecute() const { canExecuteChanged_.Raise(CanExecuteChangedArgs{}); }

}  // namespace platform::rx
