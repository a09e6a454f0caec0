/*
 * Declares a view that adds no fields of its own: its state is held in two bindable properties, so
 * the typed accessors work on the same stored values that bindings reach.
 */
#pragma once

#include "platform/core/Color.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A spinner shown while something runs.
class ActivityIndicator : public View {
 public:
  static const BindableProperty IsRunningProperty;
  static const BindableProperty ColorProperty;

  bool IsRunning() const { return GetValue<bool>(IsRunningProperty); }
  void SetIsRunning(bool value) { SetValue(IsRunningProperty, value); }
  core::Color Color() const { return GetValue<core::Color>(ColorProperty); }
  void SetColor(core::Color value) { SetValue(ColorProperty, value); }

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
};

}  // namespace platform::ui
