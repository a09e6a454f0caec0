/*
 * Tracks one gesture at a time: touches update the location, and SetState moves the state and
 * notifies the target until the gesture finishes.
 */
#include "platform/ui/NativeGestureRecognizer.h"

#include "platform/ui/NativeView.h"

namespace platform::ui {

NativeGestureRecognizer::NativeGestureRecognizer(NativeView& watched) : watched_(watched) {}

NativeGestureRecognizer::~NativeGestureRecognizer() = default;

void NativeGestureRecognizer::SetState(GestureState state) {
  // A finished gesture takes no further states until the next touch begins.
  if (state == state_ || finished_) return;
  state_ = state;
  // Set before the target runs, so a state set from inside the target after an end is already
  // ignored.
  finished_ = state == GestureState::Ended || state == GestureState::Cancelled ||
              state == GestureState::Failed;
  if (target_) target_(*this);
}

bool NativeGestureRecognizer::IsInsideView() const {
  const Rect& bounds = watched_.Bounds();
  // The origin is dropped because touches use the view's own coordinates: in a 40 by 40 view
  // placed at 100, 50, a touch at 10, 10 is inside.
  return Rect{0, 0, bounds.Width, bounds.Height}.Contains(location_.X, location_.Y);
}

void NativeGestureRecognizer::TouchesBegan(const std::vector<Point>& points) {
  // Resets the fields directly, so the target is not called for the return to Possible.
  finished_ = false;
  state_ = GestureState::Possible;
  Record(points);
}
void NativeGestureRecognizer::TouchesMoved(const std::vector<Point>& points) { Record(points); }
void NativeGestureRecognizer::TouchesEnded(const std::vector<Point>& points) { Record(points); }
void NativeGestureRecognizer::TouchesCancelled(const std::vector<Point>& points) { Record(points); }

void NativeGestureRecognizer::Record(const std::vector<Point>& points) {
  // An empty list keeps the previous location.
  if (!points.empty()) location_ = points.front();
}

}  // namespace platform::ui
