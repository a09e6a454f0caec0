/*
 * Turns the view's touch callbacks into gesture states. Each override calls the base recognizer
 * first, so the base has taken the new points before the state changes.
 */
#include "shell/TouchGestureRecornizer.h"

namespace velkaro {

using platform::ui::GestureState;
using platform::ui::Point;

TouchGestureRecornizer::TouchGestureRecornizer(platform::ui::NativeView& watched)
    : NativeGestureRecognizer(watched) {}

void TouchGestureRecornizer::TouchesBegan(const std::vector<Point>& points) {
  NativeGestureRecognizer::TouchesBegan(points);
  SetState(GestureState::Began);
}

void TouchGestureRecornizer::TouchesMoved(const std::vector<Point>& points) {
  NativeGestureRecognizer::TouchesMoved(points);
  // Asked after the base call, so the answer can reflect this move. Leaving cancels at once,
  // without waiting for the finger to lift; a move inside leaves the state alone.
  if (!IsInsideView()) SetState(GestureState::Cancelled);
}

void TouchGestureRecornizer::TouchesEnded(const std::vector<Point>& points) {
  NativeGestureRecognizer::TouchesEnded(points);
  SetState(GestureState::Ended);
}

void TouchGestureRecornizer::TouchesCancelled(const std::vector<Point>& points) {
  NativeGestureRecognizer::TouchesCancelled(points);
  SetState(GestureState::Cancelled);
}

}  // namespace velkaro
