#pragma once

#include "platform/ui/ContentView.h"

namespace platform::ui {

// A content view drawn as a card: padding 20 unless set, rounded corners and a shadow.
class Frame : public ContentView {
 public:
  static const BindableProperty CornerRadiusProperty;
  static const BindableProperty HasShadowProperty;
  static const BindableProperty BorderColorProperty;

  Frame();

  float CornerRadius() const { return GetValue<float>(CornerRadiusProperty); }
  void SetCornerRadius(float value) { SetValue(CornerRadiusProperty, value); }
  bool HasShadow() const { return GetValue<bool>(HasShadowProperty); }
  void SetHasShadow(bool value) { SetValue(HasShadowProperty, value); }
  core::Color BorderColor() const { return GetValue<core::Color>(BorderColorProperty); }
  void SetBorderColor(core::Color value) { SetValue(BorderColorProperty, value); }
};

}  // namespace platform::ui
