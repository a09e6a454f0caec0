/*
 * Defines the tap recogniser's properties and delivers a tap, first to event handlers and then to
 * the command. SendTapped does not count taps, so NumberOfTapsRequired is up to its caller.
 */
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

const BindableProperty TapGestureRecognizer::CommandProperty =
    BindableProperty::Create<std::shared_ptr<rx::ICommand>, TapGestureRecognizer>("Command");
const BindableProperty TapGestureRecognizer::CommandParameterProperty =
    BindableProperty::Create<core::Value, TapGestureRecognizer>("CommandParameter");
const BindableProperty TapGestureRecognizer::NumberOfTapsRequiredProperty =
    BindableProperty::Create<int, TapGestureRecognizer>("NumberOfTapsRequired", 1);

void TapGestureRecognizer::SendTapped(View& target) {
  // Read once, so handlers and command get the same parameter; the command is read after the
  // handlers, so one they set is used.
  const core::Value parameter = CommandParameter();
  tapped_.Raise(TappedArgs{this, &target, parameter});
  if (auto command = Command()) {
    if (command->CanExecute(parameter)) command->Execute(parameter);
  }
}

}  // namespace platform::ui
