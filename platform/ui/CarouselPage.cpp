/*
 * Swipes by finding the current page among the children and selecting its neighbour, without
 * wrapping round at either end.
 */
#include "platform/ui/CarouselPage.h"

#include <algorithm>

namespace platform::ui {

int CarouselPage::Position() const {
  const auto& children = Children();
  auto found = std::find(children.begin(), children.end(), CurrentPage());
  // Also -1 when the current page is not among the children; both swipes then do nothing.
  return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

void CarouselPage::SwipeToNext() {
  const int position = Position();
  if (position >= 0 && position + 1 < static_cast<int>(Children().size())) {
    SetCurrentPage(Children()[static_cast<std::size_t>(position + 1)]);
  }
}

void CarouselPage::SwipeToPrevious() {
  const int position = Position();
  if (position > 0) SetCurrentPage(Children()[static_cast<std::size_t>(position - 1)]);
}

}  // namespace platform::ui
