#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Geometry.h"

namespace platform::ui {

class NativeView;

// Recognizer states as the platform numbers them.
enum class GestureState {
  Possible = 0,
  Began = 1,
  Changed = 2,
  Ended = 3,
  Cancelled = 4,
  Failed = 5
};

// The platform's gesture recognizer: built with the view it watches, fed raw touches (points in
// the watched view's coordinates), with a state that derived recognizers set and a target that
// is called on every change of the state. Once a gesture has ended, been cancelled or failed, it
// takes no further state until the next touch begins.
class NativeGestureRecognizer {
 public:
  explicit NativeGestureRecognizer(NativeView& watched);
  virtual ~NativeGestureRecognizer();

  NativeView& WatchedView() const { return watched_; }
  GestureState State() const { return state_; }
  // Calls the target when the state changes.
  void SetState(GestureState state);
  void SetTarget(std::function<void(NativeGestureRecognizer&)> target) {
    target_ = std::move(target);
  }

  // The latest touch in the watched view's coordinates.
  Point LocationInView() const { return location_; }
  // Whether the latest touch lies within the watched view's bounds.
  bool IsInsideView() const;

  // The raw callbacks; the base ones record the touch location, and a beginning touch starts a
  // new gesture.
  virtual void TouchesBegan(const std::vector<Point>& points);
  virtual void TouchesMoved(const std::vector<Point>& points);
  virtual void TouchesEnded(const std::vector<Point>& points);
  virtual void TouchesCancelled(const std::vector<Point>& points);

 private:
  void Record(const std::vector<Point>& points);

  NativeView& watched_;
  GestureState state_ = GestureState::Possible;
  std::function<void(NativeGestureRecognizer&)> target_;
  Point location_;
  bool finished_ = false;
};

}  // namespace platform::ui
