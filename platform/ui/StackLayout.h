#pragma once

#include "platform/ui/Layout.h"
#include "platform/ui/StackOrientation.h"

namespace platform::ui {

// Children one after the other, vertically or horizontally, with spacing between visible
// children. Space left over goes in equal parts to children whose options expand along the
// stack. In a vertical stack of bounded height, children that scroll share the height the others
// leave and scroll within it, rather than running past the stack's end.
class StackLayout : public Layout {
 public:
  static const BindableProperty OrientationProperty;
  static const BindableProperty SpacingProperty;

  StackOrientation Orientation() const { return GetValue<StackOrientation>(OrientationProperty); }
  void SetOrientation(StackOrientation value) { SetValue(OrientationProperty, value); }
  double Spacing() const { return GetValue<double>(SpacingProperty); }
  void SetSpacing(double value) { SetValue(SpacingProperty, value); }

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;
  void OnPropertyChanged(const BindableProperty& property) override;
};

}  // namespace platform::ui
