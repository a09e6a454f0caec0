/*
 * Declares a toolbar entry whose state lives in bindable properties, with typed accessors that
 * read and write them by property object. Changes come back through OnPropertyChanged, which keeps
 * the command follower in step, while Activate is the entry point for a tap.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <boost/describe/enum.hpp>

#include "platform/core/Event.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/CommandFollower.h"
#include "platform/ui/Element.h"
#include "platform/ui/ImageSource.h"

namespace platform::ui {

// Default is the value of an item whose order was not given, in the property as well as in the
// constructor.
enum class ToolbarItemOrder { Default, Primary, Secondary };
// Makes the enumerators known to Boost.Describe, which does not find them by itself: a new
// enumerator must be added here too.
BOOST_DESCRIBE_ENUM(ToolbarItemOrder, Default, Primary, Secondary)

class ToolbarItem;

// Sender is a plain pointer that does not keep the item alive, so a handler that stores it must
// not outlast the item.
struct ToolbarItemClickedArgs {
  ToolbarItem* Sender;
};

// An item of a page's toolbar. Activating it raises Clicked, runs its action and executes its
// command; with a command, the item is enabled exactly while the command can execute.
class ToolbarItem : public Element {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty IconImageSourceProperty;
  static const BindableProperty OrderProperty;
  static const BindableProperty PriorityProperty;
  // Has a getter but no setter of its own below, as the command's state is written to it from
  // inside.
  static const BindableProperty IsEnabledProperty;
  static const BindableProperty CommandProperty;
  static const BindableProperty CommandParameterProperty;

  ToolbarItem();
  // The icon is a file name, turned into an image source by ImageSource::FromFile.
  ToolbarItem(std::string text, std::string icon, std::function<void()> activated,
              ToolbarItemOrder order = ToolbarItemOrder::Default, int priority = 0);
  ~ToolbarItem() override;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  void SetText(const std::string& value) { SetValue(TextProperty, value); }
  ImageSource IconImageSource() const { return GetValue<ImageSource>(IconImageSourceProperty); }
  void SetIconImageSource(const ImageSource& value) { SetValue(IconImageSourceProperty, value); }
  ToolbarItemOrder Order() const { return GetValue<ToolbarItemOrder>(OrderProperty); }
  void SetOrder(ToolbarItemOrder value) { SetValue(OrderProperty, value); }
  int Priority() const { return GetValue<int>(PriorityProperty); }
  void SetPriority(int value) { SetValue(PriorityProperty, value); }
  bool IsEnabled() const { return GetValue<bool>(IsEnabledProperty); }
  std::shared_ptr<rx::ICommand> Command() const {
    return GetValue<std::shared_ptr<rx::ICommand>>(CommandProperty);
  }
  void SetCommand(std::shared_ptr<rx::ICommand> value) { SetValue(CommandProperty, value); }
  core::Value CommandParameter() const { return GetValue(CommandParameterProperty); }
  void SetCommandParameter(const core::Value& value) { SetValue(CommandParameterProperty, value); }

  core::Event<ToolbarItemClickedArgs>& Clicked() { return clicked_; }
  // What a tap on the item does; nothing while it is disabled.
  void Activate();

 protected:
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  // May be empty, as it is after the default constructor; Activate tests it before the call.
  std::function<void()> activated_;
  core::Event<ToolbarItemClickedArgs> clicked_;
  // Its callback captures this. Being the last member, it is destroyed first, while the other
  // members and the base still exist.
  CommandFollower command_;
};

}  // namespace platform::ui
