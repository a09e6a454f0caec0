#include "platform/ui/Frame.h"

namespace platform::ui {

const BindableProperty Frame::CornerRadiusProperty =
    BindableProperty::Create<float, Frame>("CornerRadius", 5.0f);
const BindableProperty Frame::HasShadowProperty =
    BindableProperty::Create<bool, Frame>("HasShadow", true);
const BindableProperty Frame::BorderColorProperty =
    BindableProperty::Create<core::Color, Frame>("BorderColor", core::Color::Default());

// The card's padding sits beneath values set on the frame itself.
Frame::Frame() { SetLayerValue(PaddingProperty, Layer::Style, ui::Box(Thickness(20))); }

}  // namespace platform::ui
