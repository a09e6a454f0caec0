/*
 * Works out what part of an element a window shows, and scrolls elements into sight. Both jobs
 * climb the parent chain: ShownPart cuts the element's window bounds by the ancestors that clip,
 * and ScrollIntoView moves the scrolling ancestors from the inside out. They share ClipOf, which
 * needs the child the climb came through as well as the ancestor. Window bounds are read afresh at
 * each step, since an inner scroll moves the target for the outer ones.
 */
#include "platform/ui/ScreenReach.h"

#include <algorithm>

#include "platform/ui/Cell.h"
#include "platform/ui/Harness.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RoundedCornerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
namespace {

// Views and cells have bounds of their own; a toolbar item has none.
bool HasBounds(const Element& element) {
  return dynamic_cast<const VisualElement*>(&element) != nullptr ||
         dynamic_cast<const Cell*>(&element) != nullptr;
}

bool IsHidden(const Element& element) {
  const auto* visual = dynamic_cast<const VisualElement*>(&element);
  return visual != nullptr && !visual->IsVisible();
}

// Where the ancestor shows what lies in it by way of the child, in window coordinates; none when
// it clips nothing.
std::optional<Rect> ClipOf(const Element& ancestor, const Element& child) {
  if (const auto* list = dynamic_cast<const ListView*>(&ancestor)) {
    const Rect bounds = Harness::WindowBounds(*list);
    // Cells are cut by the row area, anything else in the list by its whole bounds.
    if (dynamic_cast<const Cell*>(&child) == nullptr) return bounds;
    const Rect rows = list->RowArea();
    return Rect{bounds.X + rows.X, bounds.Y + rows.Y, rows.Width, rows.Height};
  }
  if (dynamic_cast<const ScrollView*>(&ancestor) != nullptr ||
      dynamic_cast<const TableView*>(&ancestor) != nullptr ||
      dynamic_cast<const RoundedCornerView*>(&ancestor) != nullptr) {
    return Harness::WindowBounds(ancestor);
  }
  return std::nullopt;
}

// The offset along one direction that shows the stretch from start, in the content's terms,
// within the room: the least move, the start first when the stretch is longer than the room.
double Revealing(double start, double length, double offset, double room) {
  // With a room of 200 at offset 0, a stretch from 250 of length 50 gives 100; one from 50 of
  // length 300 first gives 150, and the min below brings it back to its start, 50.
  if (start + length > offset + room) offset = start + length - room;
  return std::min(offset, start);
}

// The scroll view's offset that shows the element.
Point OffsetShowing(const ScrollView& scroll, const Element& element) {
  const Rect shown = Harness::WindowBounds(scroll);
  const Rect wanted = Harness::WindowBounds(element);
  const Point offset = scroll.ScrollOffset();
  // Window positions become content positions: an element at 120 in a view at 100 scrolled by 40
  // starts at 120 - 100 + 40 = 60.
  return Point{Revealing(wanted.X - shown.X + offset.X, wanted.Width, offset.X, shown.Width),
               Revealing(wanted.Y - shown.Y + offset.Y, wanted.Height, offset.Y, shown.Height)};
}

}  // namespace

std::optional<Rect> ScreenReach::ShownPart(const Element& element, Size window) {
  if (!HasBounds(element) || IsHidden(element)) return std::nullopt;
  std::optional<Rect> part =
      Intersection(Harness::WindowBounds(element), Rect{0, 0, window.Width, window.Height});
  const Element* child = &element;
  for (const Element* ancestor = element.Parent(); part && ancestor != nullptr;
       child = ancestor, ancestor = ancestor->Parent()) {
    if (IsHidden(*ancestor)) return std::nullopt;
    if (const std::optional<Rect> clip = ClipOf(*ancestor, *child)) {
      part = Intersection(*part, *clip);
    }
  }
  return part;
}

bool ScreenReach::Shows(const Element& element, Size window) {
  return !HasBounds(element) || ShownPart(element, window).has_value();
}

std::shared_ptr<Element> ScreenReach::FirstShown(
    const std::vector<std::shared_ptr<Element>>& elements, Size window) {
  const auto shown = std::find_if(elements.begin(), elements.end(),
                                  [&](const auto& element) { return Shows(*element, window); });
  return shown == elements.end() ? nullptr : *shown;
}

void ScreenReach::ScrollIntoView(Element& element) {
  Element* target = &element;
  const Element* child = &element;
  for (Element* ancestor = element.Parent(); ancestor != nullptr;
       child = ancestor, ancestor = ancestor->Parent()) {
    if (auto* list = dynamic_cast<ListView*>(ancestor)) {
      const auto* cell = dynamic_cast<const Cell*>(child);
      const std::optional<std::size_t> item = cell ? list->ItemOf(*cell) : std::nullopt;
      // A child that is no cell, or a cell without an item, has no row to scroll to, so the climb
      // goes on with the same target. ClipOf gives a rectangle for every list, which is why its
      // result is dereferenced unchecked.
      if (!item || ClipOf(*list, *child)->Contains(Harness::WindowBounds(*target))) continue;
      list->ScrollTo(*item);
      const auto row = list->CellForItem(*item);
      if (!row) return;
      // From here on the outer views are scrolled to the item's row, as the element's old cell may
      // now show another item.
      target = row.get();
    } else if (auto* scroll = dynamic_cast<ScrollView*>(ancestor)) {
      if (Harness::WindowBounds(*scroll).Contains(Harness::WindowBounds(*target))) continue;
      scroll->ScrollTo(OffsetShowing(*scroll, *target));
    }
  }
}

}  // namespace platform::ui
