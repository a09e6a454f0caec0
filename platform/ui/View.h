#pragma once

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutOptions.h"
#include "platform/ui/Thickness.h"
#include "platform/ui/VisualElement.h"

namespace platform::ui {

// A visual element that layouts place: its margin and where it sits in the space it is given.
class View : public VisualElement {
 public:
  static const BindableProperty MarginProperty;
  static const BindableProperty HorizontalOptionsProperty;
  static const BindableProperty VerticalOptionsProperty;

  Thickness Margin() const { return GetValue<Thickness>(MarginProperty); }
  void SetMargin(const Thickness& value) { SetValue(MarginProperty, value); }
  LayoutOptions HorizontalOptions() const {
    return GetValue<LayoutOptions>(HorizontalOptionsProperty);
  }
  void SetHorizontalOptions(const LayoutOptions& value) {
    SetValue(HorizontalOptionsProperty, value);
  }
  LayoutOptions VerticalOptions() const { return GetValue<LayoutOptions>(VerticalOptionsProperty); }
  void SetVerticalOptions(const LayoutOptions& value) { SetValue(VerticalOptionsProperty, value); }

  const std::vector<std::shared_ptr<GestureRecognizer>>& GestureRecognizers() const {
    return gestureRecognizers_;
  }
  void AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void RemoveGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  // A tap on the view: every tap recognizer of the view recognises it. False when there is none.
  bool SendTap();

  // The measured size with the margin around it; the constraints include the margin.
  Size MeasureWithMargin(double widthConstraint, double heightConstraint);
  // Places the view in a slot of its layout: the margin inside the slot, then the view filled
  // or aligned along each axis by its options.
  void ArrangeInSlot(const Rect& slot);
  // Whether the view scrolls vertically, or holds a visible view that does: such a view shows
  // whatever height it is given, so a vertical stack gives it what its other children leave.
  virtual bool ScrollsVertically() const;

 protected:
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
};

}  // namespace platform::ui
