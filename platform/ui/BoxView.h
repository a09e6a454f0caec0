#pragma once

#include "platform/core/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A filled rectangle; 40 by 40 unless it requests another size.
class BoxView : public View {
 public:
  static const BindableProperty ColorProperty;

  core::Color Color() const { return GetValue<core::Color>(ColorProperty); }
  void SetColor(core::Color value) { SetValue(ColorProperty, value); }

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
};

}  // namespace platform::ui
