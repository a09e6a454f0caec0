/*
 * Sizes and places children from two attached properties: a rectangle, and flags saying which of
 * its parts are fractions. Measuring and arranging both go through ChildBounds, which turns the
 * rectangle into units of the space inside the padding. Measuring keeps the furthest right and
 * bottom edges; arranging shifts each rectangle by the padding and hands it to the child.
 */
#include "platform/ui/AbsoluteLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

const BindableProperty AbsoluteLayout::LayoutBoundsProperty =
    BindableProperty::CreateAttached<Rect, AbsoluteLayout>("LayoutBounds", Rect{0, 0, -1, -1});
const BindableProperty AbsoluteLayout::LayoutFlagsProperty =
    BindableProperty::CreateAttached<AbsoluteLayoutFlags, AbsoluteLayout>(
        "LayoutFlags", AbsoluteLayoutFlags::None);

Rect AbsoluteLayout::ChildBounds(View& child, double width, double height) const {
  const Rect bounds = GetLayoutBounds(child);
  const AbsoluteLayoutFlags flags = GetLayoutFlags(child);
  const bool widthProportional = HasFlag(flags, AbsoluteLayoutFlags::WidthProportional);
  const bool heightProportional = HasFlag(flags, AbsoluteLayoutFlags::HeightProportional);
  double w = widthProportional ? bounds.Width * width : bounds.Width;
  double h = heightProportional ? bounds.Height * height : bounds.Height;
  // Sizes are settled before the position, because a proportional position depends on them.
  if (w < 0 || h < 0) {
    const Size measured = child.Measure(w < 0 ? width : w, h < 0 ? height : h);
    if (w < 0) w = measured.Width;
    if (h < 0) h = measured.Height;
  }
  // With width 200, w 50 and a proportional X of 0.5 the child starts at (200 - 50) * 0.5 = 75,
  // which centres it.
  const double x =
      HasFlag(flags, AbsoluteLayoutFlags::XProportional) ? (width - w) * bounds.X : bounds.X;
  const double y =
      HasFlag(flags, AbsoluteLayoutFlags::YProportional) ? (height - h) * bounds.Y : bounds.Y;
  return Rect{x, y, w, h};
}

Size AbsoluteLayout::OnMeasure(double widthConstraint, double heightConstraint) {
  const Thickness padding = Padding();
  const bool boundedWidth = std::isfinite(widthConstraint);
  const bool boundedHeight = std::isfinite(heightConstraint);
  // Infinity times a fraction of 0 would be NaN, so an unbounded axis counts as 0.
  const double innerWidth = boundedWidth ? widthConstraint - padding.HorizontalThickness() : 0;
  const double innerHeight = boundedHeight ? heightConstraint - padding.VerticalThickness() : 0;
  double right = 0;
  double bottom = 0;
  for (View* child : VisibleChildren()) {
    const Rect bounds = ChildBounds(*child, innerWidth, innerHeight);
    right = std::max(right, bounds.X + bounds.Width);
    bottom = std::max(bottom, bounds.Y + bounds.Height);
  }
  // A bounded axis takes its whole constraint whatever the children need; an unbounded one fits
  // the children.
  return Size{boundedWidth ? widthConstraint : right + padding.HorizontalThickness(),
              boundedHeight ? heightConstraint : bottom + padding.VerticalThickness()};
}

void AbsoluteLayout::LayoutChildren(double width, double height) {
  const Thickness padding = Padding();
  // Held at 0 when the padding is larger than the layout: a negative space would make proportional
  // sizes negative, which ChildBounds takes as a request to measure.
  const double innerWidth = std::max(0.0, width - padding.HorizontalThickness());
  const double innerHeight = std::max(0.0, height - padding.VerticalThickness());
  for (View* child : VisibleChildren()) {
    Rect bounds = ChildBounds(*child, innerWidth, innerHeight);
    bounds.X += padding.Left;
    bounds.Y += padding.Top;
    child->Arrange(bounds);
  }
}

}  // namespace platform::ui
