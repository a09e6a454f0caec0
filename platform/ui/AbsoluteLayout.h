#pragma once

#include "platform/ui/AbsoluteLayoutFlags.h"
#include "platform/ui/Layout.h"

namespace platform::ui {

// Children at bounds of their own. A proportional position places the child so that 0 is the
// start and 1 the end: x = (W - w) * px; proportional sizes are fractions of the layout's size.
// A fixed width or height of -1 takes the child's measured size.
class AbsoluteLayout : public Layout {
 public:
  static const BindableProperty LayoutBoundsProperty;
  static const BindableProperty LayoutFlagsProperty;

  static Rect GetLayoutBounds(const BindableObject& view) {
    return view.GetValue<Rect>(LayoutBoundsProperty);
  }
  static void SetLayoutBounds(BindableObject& view, const Rect& bounds) {
    view.SetValue(LayoutBoundsProperty, bounds);
  }
  static AbsoluteLayoutFlags GetLayoutFlags(const BindableObject& view) {
    return view.GetValue<AbsoluteLayoutFlags>(LayoutFlagsProperty);
  }
  static void SetLayoutFlags(BindableObject& view, AbsoluteLayoutFlags flags) {
    view.SetValue(LayoutFlagsProperty, flags);
  }

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;

 private:
  Rect ChildBounds(View& child, double width, double height) const;
};

}  // namespace platform::ui
