#pragma once

#include "platform/ui/MultiPage.h"

namespace platform::ui {

// Child pages side by side, one shown at a time; a swipe moves to the next or previous child.
class CarouselPage : public MultiPage {
 public:
  // A swipe towards the next child; nothing at the last one.
  void SwipeToNext();
  // A swipe towards the previous child; nothing at the first one.
  void SwipeToPrevious();
  // The current page's position, for the position indicator; -1 without children.
  int Position() const;
};

}  // namespace platform::ui
