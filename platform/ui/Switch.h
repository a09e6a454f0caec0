#pragma once

#include "platform/core/Event.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Switch;

struct ToggledArgs {
  Switch* Sender;
  bool Value;
};

// An on/off switch; IsToggled binds two-way unless told otherwise.
class Switch : public View {
 public:
  static const BindableProperty IsToggledProperty;
  static const BindableProperty OnColorProperty;

  bool IsToggled() const { return GetValue<bool>(IsToggledProperty); }
  void SetIsToggled(bool value) { SetValue(IsToggledProperty, value); }
  core::Color OnColor() const { return GetValue<core::Color>(OnColorProperty); }
  void SetOnColor(core::Color value) { SetValue(OnColorProperty, value); }

  core::Event<ToggledArgs>& Toggled() { return toggled_; }
  // What a tap on the switch does; nothing while it is disabled.
  void Toggle();

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  core::Event<ToggledArgs> toggled_;
};

}  // namespace platform::ui
