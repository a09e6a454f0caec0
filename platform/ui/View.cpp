/*
 * Places a view in the space its layout offers and hands taps to its recognizers. A layout first
 * asks for the size including the margin, then passes a slot, from which the margin is taken
 * before each axis is filled or aligned on its own. Changes of margin or options lead to a new
 * layout pass.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Error.h"
#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty View::MarginProperty =
    BindableProperty::Create<Thickness, View>("Margin", Thickness());
const BindableProperty View::HorizontalOptionsProperty =
    BindableProperty::Create<LayoutOptions, View>("HorizontalOptions", LayoutOptions::Fill());
const BindableProperty View::VerticalOptionsProperty =
    BindableProperty::Create<LayoutOptions, View>("VerticalOptions", LayoutOptions::Fill());

namespace {

// Offset and length of a view of the wanted length in a slot.
std::pair<double, double> Align(LayoutAlignment alignment, double slot, double wanted) {
  if (alignment == LayoutAlignment::Fill) return {0.0, slot};
  // Limited to the slot so that offsets cannot turn negative. In a slot of 100, a wanted 40 gets
  // offset 30 for Center and 60 for End; a wanted 150 becomes 100 at offset 0.
  const double length = std::min(wanted, slot);
  switch (alignment) {
    case LayoutAlignment::Center:
      return {(slot - length) / 2, length};
    case LayoutAlignment::End:
      return {slot - length, length};
    default:
      return {0.0, length};
  }
}

}  // namespace

void View::AddGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  // Checked before anything changes, so a failed call leaves both the logical children and the
  // list as they were.
  if (!recognizer) throw core::ArgumentMissingError("recognizer");
  AddLogicalChild(recognizer);
  gestureRecognizers_.push_back(std::move(recognizer));
}

void View::RemoveGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  auto found = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
  // A recognizer that was not added here is ignored, and its logical parent is left alone.
  if (found == gestureRecognizers_.end()) return;
  gestureRecognizers_.erase(found);
  RemoveLogicalChild(recognizer);
}

bool View::SendTap() {
  bool recognised = false;
  // A copy: a tap handler may change the recognizers.
  const auto recognizers = gestureRecognizers_;
  for (const auto& recognizer : recognizers) {
    // Recognizers of other kinds are passed over and do not count as having recognised the tap.
    if (auto* tap = dynamic_cast<TapGestureRecognizer*>(recognizer.get())) {
      tap->SendTapped(*this);
      recognised = true;
    }
  }
  return recognised;
}

Size View::MeasureWithMargin(double widthConstraint, double heightConstraint) {
  // A hidden view gives up its margin too, so it takes no space at all.
  if (!IsVisible()) return Size{};
  const Thickness margin = Margin();
  const Size size = Measure(ConstraintLess(widthConstraint, margin.HorizontalThickness()),
                            ConstraintLess(heightConstraint, margin.VerticalThickness()));
  // A view measured 50 wide with margins of 10 and 5 reports 65.
  return Size{size.Width + margin.HorizontalThickness(), size.Height + margin.VerticalThickness()};
}

bool View::ScrollsVertically() const { return false; }

void View::ArrangeInSlot(const Rect& slot) {
  const Thickness margin = Margin();
  const double width = std::max(0.0, slot.Width - margin.HorizontalThickness());
  const double height = std::max(0.0, slot.Height - margin.VerticalThickness());
  const LayoutOptions horizontal = HorizontalOptions();
  const LayoutOptions vertical = VerticalOptions();
  Size wanted{width, height};
  // Measuring is needed only when some axis is aligned, since Align ignores the wanted length for
  // Fill.
  if (horizontal.Alignment != LayoutAlignment::Fill ||
      vertical.Alignment != LayoutAlignment::Fill) {
    wanted = Measure(width, height);
  }
  const auto [x, w] = Align(horizontal.Alignment, width, wanted.Width);
  const auto [y, h] = Align(vertical.Alignment, height, wanted.Height);
  // Align's offsets count from inside the margin. With a slot 200 wide at X 0, margins of 10 left
  // and 30 right and a centred view wanting 100, the inner width is 160, the offset 30 and the
  // final X 40.
  Arrange(Rect{slot.X + margin.Left + x, slot.Y + margin.Top + y, w, h});
}

void View::OnPropertyChanged(const BindableProperty& property) {
  VisualElement::OnPropertyChanged(property);
  if (&property == &MarginProperty || &property == &HorizontalOptionsProperty ||
      &property == &VerticalOptionsProperty) {
    InvalidateMeasure();
  }
}

}  // namespace platform::ui
