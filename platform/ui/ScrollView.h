#pragma once

#include <memory>

#include <boost/describe/enum.hpp>

#include "platform/ui/View.h"

namespace platform::ui {

enum class ScrollOrientation { Vertical, Horizontal, Both };
BOOST_DESCRIBE_ENUM(ScrollOrientation, Vertical, Horizontal, Both)

// One child measured without bound along the scrolling direction, so it gets its full length
// (a list inside shows every row); the scroll view itself takes no more than it is given, and
// shows the part of the child at its scroll offset.
class ScrollView : public View {
 public:
  static const BindableProperty OrientationProperty;

  ScrollOrientation Orientation() const { return GetValue<ScrollOrientation>(OrientationProperty); }
  void SetOrientation(ScrollOrientation value) { SetValue(OrientationProperty, value); }
  const std::shared_ptr<View>& Content() const { return content_; }
  void SetContent(std::shared_ptr<View> content);
  bool ScrollsVertically() const override;
  // The child's size in the last layout pass.
  Size ContentSize() const { return contentSize_; }
  // The point of the child shown at the view's top left; each layout pass keeps it within the
  // child, along the scrolling directions only.
  Point ScrollOffset() const { return offset_; }
  // Scrolls as near the offset as the child reaches and lays the child out there.
  void ScrollTo(Point offset);

 protected:
  Size OnMeasure(double widthConstraint, double heightConstraint) override;
  void LayoutChildren(double width, double height) override;
  void OnPropertyChanged(const BindableProperty& property) override;

 private:
  Size MeasureContent(double width, double height) const;
  // The offset nearest the given one that keeps a view of the size within the child.
  Point Reachable(Point offset, Size shown) const;

  std::shared_ptr<View> content_;
  Size contentSize_;
  Point offset_;
};

}  // namespace platform::ui
