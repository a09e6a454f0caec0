/*
 * Shows one content view through an area that scrolls along the orientation. Measuring leaves the
 * scrolling direction unbounded to learn the content's full length; LayoutChildren then limits the
 * offset to that length and places the content shifted by the negative offset. ScrollTo stores its
 * offset as given, so the limit is applied in layout, which also pulls the offset back after a
 * resize or when the content gets shorter.
 */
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
  // A horizontal view still counts as scrolling vertically when its visible content does so
  // itself.
  return Orientation() != ScrollOrientation::Horizontal ||
         (content_ && content_->IsVisible() && content_->ScrollsVertically());
}

Size ScrollView::MeasureContent(double width, double height) const {
  if (!content_) return Size{};
  const ScrollOrientation orientation = Orientation();
  const bool vertical = orientation != ScrollOrientation::Horizontal;
  const bool horizontal = orientation != ScrollOrientation::Vertical;
  // An orientation that is neither Vertical nor Horizontal leaves both directions unbounded.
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

void ScrollView::ScrollTo(Point offset) {
  offset_ = offset;
  // With a negative width the offset is just stored for a later layout.
  if (Width() >= 0) Arrange(Bounds());
}

Point ScrollView::Reachable(Point offset, Size shown) const {
  const ScrollOrientation orientation = Orientation();
  const auto along = [](bool scrolls, double wanted, double content, double length) {
    // Content of 500 in a length of 200 reaches offsets 0 to 300, so 400 becomes 300. The inner
    // max keeps the upper bound at 0 for content shorter than the view, as std::clamp needs its
    // low bound not above its high one.
    return scrolls ? std::clamp(wanted, 0.0, std::max(0.0, content - length)) : 0.0;
  };
  return Point{
      along(orientation != ScrollOrientation::Vertical, offset.X, contentSize_.Width, shown.Width),
      along(orientation != ScrollOrientation::Horizontal, offset.Y, contentSize_.Height,
            shown.Height)};
}

void ScrollView::LayoutChildren(double width, double height) {
  if (!content_ || !content_->IsVisible()) {
    contentSize_ = Size{};
    // Hidden or removed content loses its scroll position, so what is shown next starts at the
    // origin.
    offset_ = Point{};
    return;
  }
  const Size content = MeasureContent(width, height);
  const ScrollOrientation orientation = Orientation();
  // Along the scrolling direction the child keeps its measured length, also when that is
  // shorter than the view: star rows of a grid inside size by their content.
  contentSize_ = Size{orientation == ScrollOrientation::Vertical ? width : content.Width,
                      orientation == ScrollOrientation::Horizontal ? height : content.Height};
  offset_ = Reachable(offset_, Size{width, height});
  content_->ArrangeInSlot(Rect{-offset_.X, -offset_.Y, contentSize_.Width, contentSize_.Height});
}

void ScrollView::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &OrientationProperty) InvalidateMeasure();
}

}  // namespace platform::ui
