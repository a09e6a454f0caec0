#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Constraint.h"

namespace platform::ui {

const BindableProperty ScrollView::OrientationProperty =
    BindableProperty::Create<ScrollOrientation, ScrollView>("Orientation",
                                                            ScrollOrientation::Vertical);

void ScrollView::SetContent(std::shared_ptr<View> content) {
  if (ReplaceLogicalChild(content_, std::move(content))) InvalidateMeasure();
}

bool ScrollView::ScrollsVertically() const {
  return Orientation() != ScrollOrientation::Horizontal ||
         (content_ && content_->IsVisible() && content_->ScrollsVertically());
}

Size ScrollView::MeasureContent(double width, double height) const {
  if (!content_) return Size{};
  const ScrollOrientation orientation = Orientation();
  const bool vertical = orientation != ScrollOrientation::Horizontal;
  const bool horizontal = orientation != ScrollOrientation::Vertical;
  return content_->MeasureWithMargin(horizontal ? kUnbounded : width,
                                     vertical ? kUnbounded : height);
}

Size ScrollView::OnMeasure(double widthConstraint, double heightConstraint) {
  const Size content = MeasureContent(widthConstraint, heightConstraint);
  return Size{
      std::isfinite(widthConstraint) ? std::min(content.Width, widthConstraint) : content.Width,
      std::isfinite(heightConstraint) ? std::min(content.Height, heightConstraint)
                                      : content.Height};
}

void ScrollView::LayoutChildren(double width, double height) {
  if (!content_ || !content_->IsVisible()) {
    contentSize_ = Size{};
    return;
  }
  const Size content = MeasureContent(width, height);
  const ScrollOrientation orientation = Orientation();
  // Along the scrolling direction the child keeps its measured length, also when that is
  // shorter than the view: star rows of a grid inside size by their content.
  contentSize_ = Size{orientation == ScrollOrientation::Vertical ? width : content.Width,
                      orientation == ScrollOrientation::Horizontal ? height : content.Height};
  content_->ArrangeInSlot(Rect{0, 0, contentSize_.Width, contentSize_.Height});
}

void ScrollView::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &OrientationProperty) InvalidateMeasure();
}

}  // namespace platform::ui
