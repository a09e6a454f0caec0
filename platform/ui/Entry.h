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

// An entry that takes the focus but shows no soft keyboard; the app types into it from its own
// keypad.
class SoftkeyboardDisabledEntry : public Entry {
 public:
  SoftkeyboardDisabledEntry();
};

}  // namespace platform::ui
