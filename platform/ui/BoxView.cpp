/*
 * Registers the box's colour property and asks for 40 by 40 whatever the constraints.
 */
#include "platform/ui/BoxView.h"

namespace platform::ui {

const BindableProperty BoxView::ColorProperty =
    BindableProperty::Create<core::Color, BoxView>("Color", core::Color::Default());

Size BoxView::OnMeasure(double, double) { return Size{40, 40}; }

}  // namespace platform::ui
