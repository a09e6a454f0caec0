#pragma once

#include <memory>

#include "platform/ui/Thickness.h"
#include "platform/ui/View.h"

namespace platform::ui {

// A view holding one child inside its padding.
class ContentView : public View {
 public:
  static const BindableProperty PaddingProperty;

  ContentView();

  Thickness Padding() const { return GetValue<Thickness>(PaddingProperty); }
  void SetPadding(const Thickness& value) { SetValue(PaddingProperty, value); }
  const std::shared_ptr<View>& Content() const { return content_; }
  // Replaces the child; null leaves the view empty.
  void SetContent(std::shared_ptr<View> content);
  bool ScrollsVertically() const override;

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  std::shared_ptr<View> content_;
};

}  // namespace platform::ui
