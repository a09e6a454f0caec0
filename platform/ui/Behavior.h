#pragma once

namespace platform::ui {

class Element;

// Reusable behaviour added to an element; it subscribes to the element's events when attached
// and lets go of them when detached.
class Behavior {
 public:
  virtual ~Behavior() = default;
  virtual void OnAttachedTo(Element& element) = 0;
  virtual void OnDetachingFrom(Element& element) = 0;
};

}  // namespace platform::ui
