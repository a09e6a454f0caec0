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

ToolbarItem::ToolbarItem() = default;

ToolbarItem::ToolbarItem(std::string text, std::string icon, std::function<void()> activated,
                         ToolbarItemOrder order, int priority)
    : activated_(std::move(activated)) {
  SetText(text);
  SetIconImageSource(ImageSource::FromFile(std::move(icon)));
  SetOrder(order);
  SetPriority(priority);
}

ToolbarItem::~ToolbarItem() = default;

void ToolbarItem::Activate() {
  if (!IsEnabled()) return;
  clicked_.Raise(ToolbarItemClickedArgs{this});
  if (activated_) activated_();
  if (auto command = Command()) {
    const core::Value parameter = CommandParameter();
    if (command->CanExecute(parameter)) command->Execute(parameter);
  }
}

void ToolbarItem::OnPropertyChanged(const BindableProperty& property) {
  Element::OnPropertyChanged(property);
  if (&property == &CommandProperty || &property == &CommandParameterProperty) FollowCommand();
}

void ToolbarItem::FollowCommand() {
  canExecuteChanged_.Disconnect();
  auto command = Command();
  if (!command) {
    ClearLayerValue(IsEnabledProperty, Layer::Trigger);
    return;
  }
  canExecuteChanged_ = command->CanExecuteChanged().Subscribe(
      [this](const rx::CanExecuteChangedArgs&) { UpdateEnabled(); });
  UpdateEnabled();
}

void ToolbarItem::UpdateEnabled() {
  if (auto command = Command()) {
    SetLayerValue(IsEnabledProperty, Layer::Trigger, command->CanExecute(CommandParameter()));
  }
}

}  // namespace platform::ui
