/*
 * Declares a clickable view whose settings live in bindable properties, so the accessors are thin
 * wrappers over GetValue and SetValue. Only the click event and the command follower are plain
 * members. Setting a property leads to OnPropertyChanged, which passes the command on to the
 * follower or asks for a new measure.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/rx/ICommand.h"
#include "platform/ui/CommandFollower.h"
#include "platform/ui/ImageSource.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/View.h"

namespace platform::ui {

class Button;

// Sender is the button that raised the event, as a plain pointer that does not keep it alive.
struct ClickedArgs {
  Button* Sender;
};

// A button with text and an optional image. With a command, the button is enabled exactly while
// the command can execute; a click raises Clicked and then executes the command.
class Button : public View {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty ImageSourceProperty;
  static const BindableProperty CommandProperty;
  static const BindableProperty CommandParameterProperty;
  static const BindableProperty TextColorProperty;
  static const BindableProperty FontSizeProperty;
  static const BindableProperty FontAttributesProperty;
  // Defaults to -1 rather than 0, so an unset radius can be told from square corners.
  static const BindableProperty CornerRadiusProperty;

  Button();
  ~Button() override;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  void SetText(const std::string& value) { SetValue(TextProperty, value); }
  // The type needs its ui:: prefix because inside the class the plain name means this method.
  ui::ImageSource ImageSource() const { return GetValue<ui::ImageSource>(ImageSourceProperty); }
  void SetImageSource(const ui::ImageSource& value) { SetValue(ImageSourceProperty, value); }
  std::shared_ptr<rx::ICommand> Command() const {
    return GetValue<std::shared_ptr<rx::ICommand>>(CommandProperty);
  }
  void SetCommand(std::shared_ptr<rx::ICommand> value) { SetValue(CommandProperty, value); }
  core::Value CommandParameter() const { return GetValue(CommandParameterProperty); }
  void SetCommandParameter(const core::Value& value) { SetValue(CommandParameterProperty, value); }
  core::Color TextColor() const { return GetValue<core::Color>(TextColorProperty); }
  void SetTextColor(core::Color value) { SetValue(TextColorProperty, value); }
  double FontSize() const { return GetValue<double>(FontSizeProperty); }
  void SetFontSize(double value) { SetValue(FontSizeProperty, value); }
  // Named with Get because a method called FontAttributes would hide the type of that name inside
  // the class.
  FontAttributes GetFontAttributes() const {
    return GetValue<FontAttributes>(FontAttributesProperty);
  }
  void SetFontAttributes(FontAttributes value) { SetValue(FontAttributesProperty, value); }
  int CornerRadius() const { return GetValue<int>(CornerRadiusProperty); }
  void SetCornerRadius(int value) { SetValue(CornerRadiusProperty, value); }

  // Returned by reference so that callers subscribe to the button's own event.
  core::Event<ClickedArgs>& Clicked() { return clicked_; }
  // What a tap on the button does; nothing while it is disabled.
  void SendClicked();

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  core::Event<ClickedArgs> clicked_;
  // Its callback captures this button, so the follower must not outlive it. As a member it is
  // destroyed before the View base that the callback writes to.
  CommandFollower command_;
};

}  // namespace platform::ui
