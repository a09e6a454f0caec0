#pragma once

#include <memory>

#include "platform/core/Connection.h"
#include "platform/core/Event.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/Element.h"

namespace platform::ui {

class View;

// Recognises a gesture on the view it is added to; it inherits the view's binding context, so
// its command may be bound.
class GestureRecognizer : public Element {};

class TapGestureRecognizer;

struct TappedArgs {
  TapGestureRecognizer* Sender;
  View* Target;
  core::Value Parameter;
};

// A tap (or the number of taps required) on the view: raises Tapped and executes the command
// with the parameter when it can execute.
class TapGestureRecognizer : public GestureRecognizer {
 public:
  static const BindableProperty CommandProperty;
  static const BindableProperty CommandParameterProperty;
  static const BindableProperty NumberOfTapsRequiredProperty;

  std::shared_ptr<rx::ICommand> Command() const {
    return GetValue<std::shared_ptr<rx::ICommand>>(CommandProperty);
  }
  void SetCommand(std::shared_ptr<rx::ICommand> value) { SetValue(CommandProperty, value); }
  core::Value CommandParameter() const { return GetValue(CommandParameterProperty); }
  void SetCommandParameter(const core::Value& value) { SetValue(CommandParameterProperty, value); }
  int NumberOfTapsRequired() const { return GetValue<int>(NumberOfTapsRequiredProperty); }
  void SetNumberOfTapsRequired(int value) { SetValue(NumberOfTapsRequiredProperty, value); }

  core::Event<TappedArgs>& Tapped() { return tapped_; }
  void SendTapped(View& target);

 private:
  core::Event<TappedArgs> tapped_;
};

}  // namespace platform::ui
