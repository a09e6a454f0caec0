#pragma once

#include <string>
#include <string_view>

#include "platform/ui/InputView.h"

namespace platform::ui {

// A one-line text field, optionally hiding what is typed.
class Entry : public InputView {
 public:
  static const BindableProperty IsPasswordProperty;

  bool IsPassword() const { return GetValue<bool>(IsPasswordProperty); }
  void SetIsPassword(bool value) { SetValue(IsPasswordProperty, value); }

  // One dot per character: what a password entry shows of the text.
  static std::string Masked(std::string_view text);
};

}  // namespace platform::ui
