/*
 * Keeps the radius in the bindable property, so bindings and direct calls work on one value, and
 * passes touch reports on to the subscribers of an event that each view owns.
 */
#include "util/ContentViewRoundedCorners.h"

namespace velkaro {

const platform::ui::BindableProperty ContentViewRoundedCorners::CornerRadiusProperty =
    platform::ui::BindableProperty::Create<float, ContentViewRoundedCorners>("CornerRadius", 0.0f);

float ContentViewRoundedCorners::CornerRadius() const {
  return GetValue<float>(CornerRadiusProperty);
}

void ContentViewRoundedCorners::SetCornerRadius(float value) {
  SetValue(CornerRadiusProperty, value);
}

platform::core::Event<TouchStateChangedArgs>& ContentViewRoundedCorners::TouchStateChanged() {
  return touchStateChanged_;
}

void ContentViewRoundedCorners::RaiseTouchStateChanged(const TouchStateEventArgs& args) {
  // The view sends itself along, so one handler can serve several views.
  touchStateChanged_.Raise(TouchStateChangedArgs{this, args});
}

}  // namespace velkaro
