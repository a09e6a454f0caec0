#include "platform/ui/StackLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty StackLayout::OrientationProperty =
    BindableProperty::Create<StackOrientation, StackLayout>("Orientation",
                                                            StackOrientation::Vertical);
const BindableProperty StackLayout::SpacingProperty =
    BindableProperty::Create<double, StackLayout>("Spacing", 6.0);

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

}  // namespace

Size StackLayout::OnMeasure(double widthConstraint, double heightConstraint) {
  const Thickness padding = Padding();
  const bool vertical = Orientation() == StackOrientation::Vertical;
  const double innerWidth = ConstraintLess(widthConstraint, padding.HorizontalThickness());
  const double innerHeight = ConstraintLess(heightConstraint, padding.VerticalThickness());
  const std::vector<View*> children = VisibleChildren();
  double along = 0;
  double across = 0;
  for (View* child : children) {
    const Size size = vertical ? child->MeasureWithMargin(innerWidth, kUnbounded)
                               : child->MeasureWithMargin(kUnbounded, innerHeight);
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
  for (View* child : children) {
    const Size size = vertical ? child->MeasureWithMargin(innerWidth, kUnbounded)
                               : child->MeasureWithMargin(kUnbounded, innerHeight);
    lengths.push_back(vertical ? size.Height : size.Width);
    used += lengths.back();
    const LayoutOptions options = vertical ? child->VerticalOptions() : child->HorizontalOptions();
    if (options.Expands) ++expanding;
  }
  if (children.size() > 1) used += spacing * static_cast<double>(children.size() - 1);
  const double room = (vertical ? innerHeight : innerWidth) - used;
  const double share = expanding > 0 && room > 0 ? room / expanding : 0;

  double offset = vertical ? padding.Top : padding.Left;
  for (std::size_t i = 0; i < children.size(); ++i) {
    View* child = children[i];
    const LayoutOptions options = vertical ? child->VerticalOptions() : child->HorizontalOptions();
    const double length = lengths[i] + (options.Expands ? share : 0);
    child->ArrangeInSlot(vertical ? Rect{padding.Left, offset, innerWidth, length}
                                  : Rect{offset, padding.Top, length, innerHeight});
    offset += length + spacing;
  }
}

void StackLayout::OnPropertyChanged(const BindableProperty& property) {
  Layout::OnPropertyChanged(property);
  if (&property == &OrientationProperty || &property == &SpacingProperty) InvalidateMeasure();
}

}  // namespace platform::ui
