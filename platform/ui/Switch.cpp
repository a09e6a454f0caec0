/*
 * Keeps the on/off state in one bindable property, so that a tap and the setter both go through
 * the property change, which raises the toggled event.
 */
#include "platform/ui/Switch.h"

namespace platform::ui {

const BindableProperty Switch::IsToggledProperty =
    BindableProperty::Create<bool, Switch>("IsToggled", false, BindingMode::TwoWay);
const BindableProperty Switch::OnColorProperty =
    BindableProperty::Create<core::Color, Switch>("OnColor", core::Color::Default());

void Switch::Toggle() {
  // Being disabled stops taps only; SetIsToggled still changes the state from code.
  if (IsEnabled()) SetIsToggled(!IsToggled());
}

// A fixed size, whatever the constraints.
Size Switch::OnMeasure(double, double) { return Size{51, 31}; }

void Switch::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &IsToggledProperty) toggled_.Raise(ToggledArgs{this, IsToggled()});
}

}  // namespace platform::ui
