/*
 * Holds the text, the focus and the field size of an input view. A single file-level pointer
 * records the focused view, and Focus and Unfocus move it and raise the events. Text changes reach
 * listeners through the property-changed hook, whichever way the property was set.
 */
#include "platform/ui/InputView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

const BindableProperty InputView::TextProperty =
    BindableProperty::Create<std::string, InputView>("Text", std::string(), BindingMode::TwoWay);
const BindableProperty InputView::PlaceholderProperty =
    BindableProperty::Create<std::string, InputView>("Placeholder");
const BindableProperty InputView::FontSizeProperty =
    BindableProperty::Create<double, InputView>("FontSize", NamedFontSize(NamedSize::Default));
const BindableProperty InputView::TextColorProperty =
    BindableProperty::Create<core::Color, InputView>("TextColor", core::Color::Default());
const BindableProperty InputView::KeyboardProperty =
    BindableProperty::Create<ui::Keyboard, InputView>("Keyboard", ui::Keyboard::Default);

namespace {
// Main thread only, like every element.
InputView* focusedView = nullptr;
// Room around the text inside the field.
constexpr double kFieldPadding = 7;
}  // namespace

InputView::InputView() = default;

InputView::~InputView() {
  // Without this the pointer would outlive the view. No unfocused event is raised here.
  if (focusedView == this) focusedView = nullptr;
}

bool InputView::Focus() {
  if (!IsEnabled() || !IsVisible()) return false;
  if (focusedView == this) return true;
  // The old view hears of its loss before the new one hears of its gain.
  if (focusedView != nullptr) focusedView->Unfocus();
  focusedView = this;
  focused_.Raise(FocusEventArgs{this});
  return true;
}

void InputView::Unfocus() {
  if (focusedView != this) return;
  // Cleared before the event, so handlers already see this view without focus.
  focusedView = nullptr;
  unfocused_.Raise(FocusEventArgs{this});
}

InputView* InputView::FocusedView() { return focusedView; }

Size InputView::OnMeasure(double widthConstraint, double) {
  const std::string text = Text().empty() ? Placeholder() : Text();
  // A blank stands in for missing text, so an empty field keeps the height of a line.
  const Size line = TextMeasurer::SingleLineSize(text.empty() ? " " : text, Font{"", FontSize()});
  const double width = std::isfinite(widthConstraint) ? widthConstraint : line.Width;
  return Size{width, std::ceil(line.Height) + 2 * kFieldPadding};
}

void InputView::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &TextProperty) {
    std::string now = Text();
    // Stored before raising, so a handler that sets the text again gets the right old value.
    std::string old = std::exchange(lastText_, now);
    textChanged_.Raise(TextChangedArgs{this, std::move(old), std::move(now)});
  } else if (&property == &FontSizeProperty) {
    InvalidateMeasure();
  }
}

}  // namespace platform::ui
