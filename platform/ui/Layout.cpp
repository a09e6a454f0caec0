/*
 * Holds child views by shared pointer and passes each insertion to the logical tree under the same
 * index. Placing the children is left to derived classes.
 */
#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/core/Error.h"

namespace platform::ui {

const BindableProperty Layout::PaddingProperty =
    BindableProperty::Create<Thickness, Layout>("Padding", Thickness());

Layout::Layout() = default;

void Layout::Add(std::shared_ptr<View> child) { Insert(children_.size(), std::move(child)); }

void Layout::Insert(std::size_t index, std::shared_ptr<View> child) {
  if (!child) throw core::ArgumentMissingError("child");
  // An index past the end appends: 9 in a list of 3 becomes 3.
  index = std::min(index, children_.size());
  // Comes before the next line, whose move leaves the local pointer empty.
  InsertLogicalChild(index, child);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  InvalidateMeasure();
}

void Layout::Remove(const std::shared_ptr<View>& child) {
  auto found = std::find(children_.begin(), children_.end(), child);
  if (found == children_.end()) return;
  children_.erase(found);
  RemoveLogicalChild(child);
  InvalidateMeasure();
}

void Layout::Clear() {
  while (!children_.empty()) Remove(children_.back());
}

void Layout::OnPropertyChanged(const BindableProperty& property) {
  View::OnPropertyChanged(property);
  if (&property == &PaddingProperty) InvalidateMeasure();
}

// Hidden children do not count, so the answer can change with their visibility.
bool Layout::ScrollsVertically() const {
  return std::any_of(children_.begin(), children_.end(), [](const auto& child) {
    return child->IsVisible() && child->ScrollsVertically();
  });
}

// The raw pointers carry no ownership and are good only while the layout keeps those children.
std::vector<View*> Layout::VisibleChildren() const {
  std::vector<View*> visible;
  for (const auto& child : children_) {
    if (child->IsVisible()) visible.push_back(child.get());
  }
  return visible;
}

}  // namespace platform::ui
