#pragma once

#include <string>
#include <typeindex>
#include <vector>

#include "platform/ui/Setter.h"

namespace platform::ui {

class Element;

// Property values for elements of one type, applied in order when an element takes the style.
// Values the element sets itself win over the style's.
class Style {
 public:
  template <class Target>
  static Style For(std::vector<Setter> setters = {}) {
    return Style(
        typeid(Target),
        [](const Element& element) { return dynamic_cast<const Target*>(&element) != nullptr; },
        std::move(setters));
  }

  std::type_index TargetType() const { return targetType_; }
  const std::vector<Setter>& Setters() const { return setters_; }
  void Add(const BindableProperty& property, core::Value value);
  bool AppliesTo(const Element& element) const { return appliesTo_(element); }

 private:
  Style(std::type_index targetType, bool (*appliesTo)(const Element&), std::vector<Setter> setters)
      : targetType_(targetType), appliesTo_(appliesTo), setters_(std::move(setters)) {}

  std::type_index targetType_;
  bool (*appliesTo_)(const Element&);
  std::vector<Setter> setters_;
};

}  // namespace platform::ui
