/*
 * Routes a touch by its phase to one of four virtual callbacks and passes their answer back. The
 * base versions answer false, so a derived view overrides just the phases it handles.
 */
#include "platform/ui/RoundedCornerView.h"

namespace platform::ui {

const BindableProperty RoundedCornerView::CornerRadiusProperty =
    BindableProperty::Create<int, RoundedCornerView>("CornerRadius", 0);

bool RoundedCornerView::SendTouch(TouchPhase phase, const std::vector<Point>& points) {
  switch (phase) {
    case TouchPhase::Began:
      return OnTouchBegan(points);
    case TouchPhase::Moved:
      return OnTouchMoved(points);
    case TouchPhase::Ended:
      return OnTouchEnded(points);
    case TouchPhase::Cancelled:
      return OnTouchCancelled(points);
  }
  // Reached only by a phase value outside the four enumerators.
  return false;
}

bool RoundedCornerView::OnTouchBegan(const std::vector<Point>&) { return false; }
bool RoundedCornerView::OnTouchMoved(const std::vector<Point>&) { return false; }
bool RoundedCornerView::OnTouchEnded(const std::vector<Point>&) { return false; }
bool RoundedCornerView::OnTouchCancelled(const std::vector<Point>&) { return false; }

}  // namespace platform::ui
