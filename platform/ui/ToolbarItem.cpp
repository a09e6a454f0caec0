/*
 * Defines a toolbar item's bindable properties and turns one activation into its effects. A change
 * of the command or its parameter goes to command_, whose callback writes the outcome back as the
 * enabled state, and Activate reads that state before it does anything.
 */
#include "platform/ui/ToolbarItem.h"

namespace platform::ui {

const BindableProperty ToolbarItem::TextProperty =
    BindableProperty::Create<std::string, ToolbarItem>("Text");
const BindableProperty ToolbarItem::IconImageSourceProperty =
    BindableProperty::Create<ImageSource, ToolbarItem>("IconImageSource");
const BindableProperty ToolbarItem::OrderProperty =
    BindableProperty::Create<ToolbarItemOrder, ToolbarItem>("Order", ToolbarItemOrder::Default);
const BindableProperty ToolbarItem::PriorityProperty =
    BindableProperty::Create<int, ToolbarItem>("Priority", 0);
const BindableProperty ToolbarItem::IsEnabledProperty =
    BindableProperty::Create<bool, ToolbarItem>("IsEnabled", true);
const BindableProperty ToolbarItem::CommandProperty =
    BindableProperty::Create<std::shared_ptr<rx::ICommand>, ToolbarItem>("Command");
const BindableProperty ToolbarItem::CommandParameterProperty =
    BindableProperty::Create<core::Value, ToolbarItem>("CommandParameter");

ToolbarItem::ToolbarItem()
    : command_([this](std::optional<core::Value> canExecute) {
        // The optional is passed on whole, so an empty one can clear the Trigger layer instead of
        // counting as false.
        SetOrClearLayerValue(IsEnabledProperty, Layer::Trigger, canExecute);
      }) {}

ToolbarItem::ToolbarItem(std::string text, std::string icon, std::function<void()> activated,
                         ToolbarItemOrder order, int priority)
    : ToolbarItem() {
  activated_ = std::move(activated);
  SetText(text);
  SetIconImageSource(ImageSource::FromFile(std::move(icon)));
  SetOrder(order);
  SetPriority(priority);
}

ToolbarItem::~ToolbarItem() = default;

void ToolbarItem::Activate() {
  if (!IsEnabled()) return;
  // The enabled state was read once above, so a Clicked handler that disables the item does not
  // keep activated_ from running.
  clicked_.Raise(ToolbarItemClickedArgs{this});
  if (activated_) activated_();
  command_.Execute();
}

void ToolbarItem::OnPropertyChanged(const BindableProperty& property) {
  Element::OnPropertyChanged(property);
  // Properties are told apart by address, as each is a single static object. The parameter matters
  // too, since whether a command can execute may depend on it.
  if (&property == &CommandProperty || &property == &CommandParameterProperty) {
    command_.Follow(Command(), CommandParameter());
  }
}

}  // namespace platform::ui
