#pragma once

#include "platform/ui/InputView.h"

namespace platform::ui {

// A one-line text field, optionally hiding what is typed.
class Entry : public InputView {
 public:
  static const BindableProperty IsPasswordProperty;

  bool IsPassword() const { return GetValue<bool>(IsPasswordProperty); }
  void SetIsPassword(bool value) { SetValue(IsPasswordProperty, value); }
};

}  // namespace platform::ui
