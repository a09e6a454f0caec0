/*
 * Wraps one view in padding: measuring takes the padding off the constraints and adds it back to
 * the content's size, and layout places the content in what remains.
 */
#include "platform/ui/ContentView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty ContentView::PaddingProperty =
    BindableProperty::Create<Thickness, ContentView>("Padding", Thickness());

ContentView::ContentView() = default;

void ContentView::SetContent(std::shared_ptr<View> content) {
  if (ReplaceLogicalChild(content_, std::move(content))) InvalidateMeasure();
}

// Hidden content does not count as scrolling, even if it would scroll when shown.
bool ContentView::ScrollsVertically() const {
  return content_ && content_->IsVisible() && content_->ScrollsVertically();
}

Size ContentView::OnMeasure(double widthConstraint, double heightConstraint) {
  const Thickness padding = Padding();
  Size size;
  if (content_) {
    // With a width constraint of 100 and padding of 10 on each side, the content is measured at
    // 80. Without content the size is the padding alone, here 20 wide.
    size =
        content_->MeasureWithMargin(ConstraintLess(widthConstraint, padding.HorizontalThickness()),
                                    ConstraintLess(heightConstraint, padding.VerticalThickness()));
  }
  return Size{size.Width + padding.HorizontalThickness(),
              size.Height + padding.VerticalThickness()};
}

void ContentView::LayoutChildren(double width, double height) {
  if (!content_ || !content_->IsVisible()) return;
  content_->ArrangeInSlot(Padding().Inside(width, height));
}

void ContentView::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  // Padding is part of the measured size, so a change of it needs a new measure.
  if (&property == &PaddingProperty) InvalidateMeasure();
}

}  // namespace platform::ui
