/*
 * Registers the button's properties, measures its text and ties its enabled state to its command.
 * A new command or parameter passes through OnPropertyChanged to the follower, whose reports come
 * back to the constructor's callback and set IsEnabled in the Trigger layer.
 */
#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/TextMeasurer.h"

namespace platform::ui {

const BindableProperty Button::TextProperty = BindableProperty::Create<std::string, Button>("Text");
const BindableProperty Button::ImageSourceProperty =
    BindableProperty::Create<ui::ImageSource, Button>("ImageSource");
const BindableProperty Button::CommandProperty =
    BindableProperty::Create<std::shared_ptr<rx::ICommand>, Button>("Command");
const BindableProperty Button::CommandParameterProperty =
    BindableProperty::Create<core::Value, Button>("CommandParameter");
const BindableProperty Button::TextColorProperty =
    BindableProperty::Create<core::Color, Button>("TextColor", core::Color::Default());
const BindableProperty Button::FontSizeProperty =
    BindableProperty::Create<double, Button>("FontSize", NamedFontSize(NamedSize::Default));
const BindableProperty Button::FontAttributesProperty =
    BindableProperty::Create<FontAttributes, Button>("FontAttributes", FontAttributes::None);
const BindableProperty Button::CornerRadiusProperty =
    BindableProperty::Create<int, Button>("CornerRadius", -1);

namespace {
// Room around the content inside the button.
constexpr double kButtonPadding = 8;
}  // namespace

Button::Button()
    : command_([this](std::optional<core::Value> canExecute) {
        SetOrClearLayerValue(IsEnabledProperty, Layer::Trigger, canExecute);
      }) {}
Button::~Button() = default;

void Button::SendClicked() {
  if (!IsEnabled()) return;
  // Clicked handlers run before the command, and Execute asks CanExecute again, so a handler that
  // makes the command unavailable keeps it from running.
  clicked_.Raise(ClickedArgs{this});
  command_.Execute();
}

Size Button::OnMeasure(double, double) {
  const Font font{"", FontSize(), GetFontAttributes() == FontAttributes::Bold};
  // A space stands in for empty text, so that there is still a line to measure. Text of 50.2 by
  // 16.5 gives 51 + 16 = 67 by 17 + 16 = 33.
  const Size text = TextMeasurer::SingleLineSize(Text().empty() ? " " : Text(), font);
  return Size{std::ceil(text.Width) + 2 * kButtonPadding,
              std::ceil(text.Height) + 2 * kButtonPadding};
}

void Button::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  // Properties are told apart by address. The image, colour and corner radius ask for no new
  // measure here, as OnMeasure does not read them.
  if (&property == &CommandProperty || &property == &CommandParameterProperty) {
    command_.Follow(Command(), CommandParameter());
  } else if (&property == &TextProperty || &property == &FontSizeProperty ||
             &property == &FontAttributesProperty) {
    InvalidateMeasure();
  }
}

}  // namespace platform::ui
