#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Error.h"
#include "platform/plot/PlotElement.h"

namespace platform::plot {

// One of a model's element lists. It sets and clears the elements' parent, so an element is in
// at most one collection of one model at a time.
template <class T>
class ElementCollection {
 public:
  explicit ElementCollection(PlotModel& owner) : owner_(&owner) {}
  ElementCollection(const ElementCollection&) = delete;
  ElementCollection& operator=(const ElementCollection&) = delete;
  ~ElementCollection() { Clear(); }

  // Appends the element. Null throws ArgumentMissingError; an element that already has a parent
  // (this model or another) throws InvalidOperationError, so nothing is ever added twice.
  void Add(std::shared_ptr<T> element) {
    if (!element) throw core::ArgumentMissingError("element");
    if (element->parent_) {
      throw core::InvalidOperationError("The element already belongs to a plot model.");
    }
    element->parent_ = owner_;
    items_.push_back(std::move(element));
  }

  // Returns false when the element is not in this collection.
  bool Remove(const std::shared_ptr<T>& element) {
    const auto found = std::find(items_.begin(), items_.end(), element);
    if (found == items_.end()) return false;
    (*found)->parent_ = nullptr;
    items_.erase(found);
    return true;
  }

  bool Contains(const std::shared_ptr<T>& element) const {
    return std::find(items_.begin(), items_.end(), element) != items_.end();
  }

  void Clear() {
    for (const auto& item : items_) item->parent_ = nullptr;
    items_.clear();
  }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const std::shared_ptr<T>& operator[](std::size_t index) const { return items_.at(index); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  PlotModel* owner_;
  std::vector<std::shared_ptr<T>> items_;
};

}  // namespace platform::plot
