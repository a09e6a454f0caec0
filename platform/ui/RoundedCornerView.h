#pragma once

#include <vector>

#include <boost/describe/enum.hpp>

#include "platform/ui/ContentView.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
BOOST_DESCRIBE_ENUM(TouchPhase, Began, Moved, Ended, Cancelled)

// The custom-drawn kit's content view with rounded corners: its content is clipped to the
// rounded bounds, and it receives touches as four callbacks with the touch points in its own
// coordinates, each telling whether the view handled the touch.
class RoundedCornerView : public ContentView {
 public:
  static const BindableProperty CornerRadiusProperty;

  int CornerRadius() const { return GetValue<int>(CornerRadiusProperty); }
  void SetCornerRadius(int value) { SetValue(CornerRadiusProperty, value); }

  // Hands a touch to the matching callback; returns whether it was handled.
  bool SendTouch(TouchPhase phase, const std::vector<Point>& points);

 protected:
  // The base callbacks handle nothing.
  virtual bool OnTouchBegan(const std::vector<Point>& points);
  virtual bool OnTouchMoved(const std::vector<Point>& points);
  virtual bool OnTouchEnded(const std::vector<Point>& points);
  virtual bool OnTouchCancelled(const std::vector<Point>& points);
};

}  // namespace platform::ui
