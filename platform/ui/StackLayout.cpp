/*
 * Measures the children of a stack and places them end to end along its direction. Both passes go
 * through MeasureChildren: OnMeasure adds the sizes up into what the stack asks for, while
 * LayoutChildren measures again within the size the stack was given, shares out what is left over
 * and hands each child its slot. Measuring twice matters because the two passes can have different
 * bounds, and scrolling children share the height only when it is bounded. Padding is set aside
 * before the children are measured and counted again in the results and offsets.
 */
#include "platform/ui/StackLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty StackLayout::OrientationProperty =
    BindableProperty::Create<StackOrientation, StackLayout>("Orientation",
                                                            StackOrientation::Vertical);
const BindableProperty StackLayout::SpacingProperty =
    BindableProperty::Create<double, StackLayout>("Spacing", 6.0);

namespace {

// Each child's measured size, its length along the stack capped where it must be. In a vertical
// stack of bounded height, children that scroll share the height the others leave: none takes
// more than its even share, and a share one of them leaves unused goes to the others.
std::vector<Size> MeasureChildren(const std::vector<View*>& children, bool vertical,
                                  double innerWidth, double innerHeight, double spacing) {
  std::vector<Size> sizes(children.size());
  std::vector<std::size_t> scrolling;
  double room = innerHeight;
  // The gaps come off first and count scrolling children too: three children at spacing 6 leave 12
  // less.
  if (children.size() > 1) room -= spacing * static_cast<double>(children.size() - 1);
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Scrolling children wait until the heights of the others are known. An unbounded height
    // leaves nothing to share, so there they are measured like the rest.
    if (vertical && std::isfinite(innerHeight) && children[i]->ScrollsVertically()) {
      scrolling.push_back(i);
      continue;
    }
    sizes[i] = vertical ? children[i]->MeasureWithMargin(innerWidth, kUnbounded)
                        : children[i]->MeasureWithMargin(kUnbounded, innerHeight);
    // Matters only to a bounded vertical stack; otherwise scrolling stays empty and the function
    // returns before room is read.
    room -= sizes[i].Height;
  }
  if (scrolling.empty()) return sizes;
  // The other children alone may overflow the stack; scrolling ones then get 0 rather than a
  // negative height.
  room = std::max(0.0, room);
  // Each one is offered the whole room first, to learn how much it would take before the sharing
  // starts.
  for (const std::size_t i : scrolling) sizes[i] = children[i]->MeasureWithMargin(innerWidth, room);
  // The shortest first, so that what they leave is there for the longer ones.
  std::stable_sort(scrolling.begin(), scrolling.end(),
                   [&](std::size_t a, std::size_t b) { return sizes[a].Height < sizes[b].Height; });
  // With room 300 and wishes of 50, 200 and 300, the first takes 50 of its share of 100, which
  // leaves 250; the other two are then held to 125 each, and the sum is 300 again.
  for (std::size_t served = 0; served < scrolling.size(); ++served) {
    Size& size = sizes[scrolling[served]];
    // The divisor counts the children not yet served, this one included, so it is at least 1.
    size.Height = std::min(size.Height, room / static_cast<double>(scrolling.size() - served));
    room -= size.Height;
  }
  return sizes;
}

}  // namespace

Size StackLayout::OnMeasure(double widthConstraint, double heightConstraint) {
  const Thickness padding = Padding();
  const bool vertical = Orientation() == StackOrientation::Vertical;
  const double innerWidth = ConstraintLess(widthConstraint, padding.HorizontalThickness());
  const double innerHeight = ConstraintLess(heightConstraint, padding.VerticalThickness());
  const std::vector<View*> children = VisibleChildren();
  double along = 0;
  double across = 0;
  for (const Size& size : MeasureChildren(children, vertical, innerWidth, innerHeight, Spacing())) {
    along += vertical ? size.Height : size.Width;
    across = std::max(across, vertical ? size.Width : size.Height);
  }
  if (children.size() > 1) along += Spacing() * static_cast<double>(children.size() - 1);
  return vertical
             ? Size{across + padding.HorizontalThickness(), along + padding.VerticalThickness()}
             : Size{along + padding.HorizontalThickness(), across + padding.VerticalThickness()};
}

void StackLayout::LayoutChildren(double width, double height) {
  const Thickness padding = Padding();
  const bool vertical = Orientation() == StackOrientation::Vertical;
  const double innerWidth = std::max(0.0, width - padding.HorizontalThickness());
  const double innerHeight = std::max(0.0, height - padding.VerticalThickness());
  const std::vector<View*> children = VisibleChildren();
  const double spacing = Spacing();

  std::vector<double> lengths;
  double used = 0;
  int expanding = 0;
  const std::vector<Size> sizes =
      MeasureChildren(children, vertical, innerWidth, innerHeight, spacing);
  for (std::size_t i = 0; i < children.size(); ++i) {
    lengths.push_back(vertical ? sizes[i].Height : sizes[i].Width);
    used += lengths.back();
    const LayoutOptions options =
        vertical ? children[i]->VerticalOptions() : children[i]->HorizontalOptions();
    if (options.Expands) ++expanding;
  }
  if (children.size() > 1) used += spacing * static_cast<double>(children.size() - 1);
  const double room = (vertical ? innerHeight : innerWidth) - used;
  // With inner height 200, spacing 6 and children of 40 and 60, used is 106 and room 94; if both
  // expand, each gains 47. Children that already overflow keep their lengths, as a negative room
  // is not shared out.
  const double share = expanding > 0 && room > 0 ? room / expanding : 0;

  double offset = vertical ? padding.Top : padding.Left;
  for (std::size_t i = 0; i < children.size(); ++i) {
    View* child = children[i];
    const LayoutOptions options = vertical ? child->VerticalOptions() : child->HorizontalOptions();
    const double length = lengths[i] + (options.Expands ? share : 0);
    // Across the stack each slot spans the full inner size, whatever the child measured.
    child->ArrangeInSlot(vertical ? Rect{padding.Left, offset, innerWidth, length}
                                  : Rect{offset, padding.Top, length, innerHeight});
    offset += length + spacing;
  }
}

void StackLayout::OnPropertyChanged(const BindableProperty& property) {
  Layout::OnPropertyChanged(property);
  // Properties are told apart by address, so the comparison needs the static objects themselves,
  // not copies.
  if (&property == &OrientationProperty || &property == &SpacingProperty) InvalidateMeasure();
}

}  // namespace platform::ui
