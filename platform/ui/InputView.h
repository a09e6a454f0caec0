#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace platform::ui {

class InputView;

struct TextChangedArgs {
  InputView* Sender;
  std::string OldTextValue;
  std::string NewTextValue;
};

struct FocusEventArgs {
  InputView* Sender;
};

// A view the user types into: text (two-way by default), placeholder, font size, keyboard and
// focus. Text-changed is raised on every change of the text, from typing or from code. One
// input view has the focus at a time.
class InputView : public View {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty PlaceholderProperty;
  static const BindableProperty FontSizeProperty;
  static const BindableProperty TextColorProperty;
  static const BindableProperty KeyboardProperty;

  ~InputView() override;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  void SetText(const std::string& value) { SetValue(TextProperty, value); }
  std::string Placeholder() const { return GetValue<std::string>(PlaceholderProperty); }
  void SetPlaceholder(const std::string& value) { SetValue(PlaceholderProperty, value); }
  double FontSize() const { return GetValue<double>(FontSizeProperty); }
  void SetFontSize(double value) { SetValue(FontSizeProperty, value); }
  void SetFontSize(NamedSize size) { SetValue(FontSizeProperty, NamedFontSize(size)); }
  core::Color TextColor() const { return GetValue<core::Color>(TextColorProperty); }
  void SetTextColor(core::Color value) { SetValue(TextColorProperty, value); }
  ui::Keyboard Keyboard() const { return GetValue<ui::Keyboard>(KeyboardProperty); }
  void SetKeyboard(ui::Keyboard value) { SetValue(KeyboardProperty, value); }

  core::Event<TextChangedArgs>& TextChanged() { return textChanged_; }
  core::Event<FocusEventArgs>& Focused() { return focused_; }
  core::Event<FocusEventArgs>& Unfocused() { return unfocused_; }

  // Takes the focus from whichever view has it; false when the view is disabled or hidden.
  bool Focus();
  void Unfocus();
  bool IsFocused() const { return FocusedView() == this; }
  // The view with the focus, or null.
  static InputView* FocusedView();

 protected:
  InputView();
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  core::Event<TextChangedArgs> textChanged_;
  core::Event<FocusEventArgs> focused_;
  core::Event<FocusEventArgs> unfocused_;
  std::string lastText_;
};

}  // namespace platform::ui
