/*
 * Registers the two bindable properties with their defaults and measures the view as a fixed 20 by
 * 20, whatever the constraints.
 */
#include "platform/ui/ActivityIndicator.h"

namespace platform::ui {

const BindableProperty ActivityIndicator::IsRunningProperty =
    BindableProperty::Create<bool, ActivityIndicator>("IsRunning", false);
const BindableProperty ActivityIndicator::ColorProperty =
    BindableProperty::Create<core::Color, ActivityIndicator>("Color", core::Color::Default());

Size ActivityIndicator::OnMeasure(double, double) { return Size{20, 20}; }

}  // namespace platform::ui
