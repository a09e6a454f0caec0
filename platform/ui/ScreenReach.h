#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

// What a user sees of an element, and the scrolling that brings it into sight. The views that
// clip what lies in them (scroll, list and table views, rounded-corner views) cut it as the
// window does; of them, scroll views and lists scroll.
class ScreenReach {
 public:
  // The part of the element that a window of the size shows, in window coordinates; none when
  // nothing of it shows, when it or a view it lies in is hidden, and for an element without
  // bounds of its own. A list shows its rows within its row area.
  static std::optional<Rect> ShownPart(const Element& element, Size window);
  // Whether a window of the size shows some of the element. One without bounds of its own (a
  // toolbar item) shows where its page does.
  static bool Shows(const Element& element, Size window);
  // The first of the elements that a window of the size shows, or null.
  static std::shared_ptr<Element> FirstShown(const std::vector<std::shared_ptr<Element>>& elements,
                                             Size window);
  // Scrolls each scroll view and list the element lies in, innermost first, until the element,
  // or the row it lies in, lies within it. A recycled list then shows the row's item in a cell
  // that may have shown another item before, so what was found in a row is found again after.
  static void ScrollIntoView(Element& element);
};

}  // namespace platform::ui
