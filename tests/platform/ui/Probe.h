/*
 * Gives tests a small element with a text, a whole number, a ratio and a colour as bindable
 * properties, and makes the protected child operations callable from outside. The property objects
 * are defined inline in the header, so several test files can include it and still share one
 * definition of each.
 */
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/ui/Element.h"

namespace platform::ui::testing {

// An element with one property of each kind the tests need.
class Probe : public Element {
 public:
  static const BindableProperty TextProperty;
  static const BindableProperty CountProperty;
  static const BindableProperty RatioProperty;
  static const BindableProperty TintProperty;

  std::string Text() const { return GetValue<std::string>(TextProperty); }
  int Count() const { return GetValue<int>(CountProperty); }

  // Children are added through the protected tree operations.
  void Add(const std::shared_ptr<Element>& child) { AddLogicalChild(child); }
  void Remove(const std::shared_ptr<Element>& child) { RemoveLogicalChild(child); }
};

inline const BindableProperty Probe::TextProperty =
    BindableProperty::Create<std::string, Probe>("Text");
// Starts at 0 and is two-way by default, which the other properties here do not ask for.
inline const BindableProperty Probe::CountProperty =
    BindableProperty::Create<int, Probe>("Count", 0, BindingMode::TwoWay);
inline const BindableProperty Probe::RatioProperty =
    BindableProperty::Create<float, Probe>("Ratio", 0.5f);
inline const BindableProperty Probe::TintProperty =
    BindableProperty::Create<core::Color, Probe>("Tint", core::Color::Default());

}  // namespace platform::ui::testing
