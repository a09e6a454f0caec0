#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>

#include "platform/core/NamedProperties.h"
#include "platform/core/Value.h"

namespace platform::ui {

namespace detail {
// Null when the value holds another type.
using NamedCast = std::shared_ptr<core::INamedProperties> (*)(const core::Value&);
void RegisterNamedCast(std::type_index type, NamedCast cast);
}  // namespace detail

// A boxed reference knows only the exact type it was boxed as, so binding paths learn here how
// to reach the named properties of each class they step through. Binding contexts and binding
// sources register their class themselves; register the classes of objects that are reached
// only as property values (a view model's chart) once at start-up.
template <class T>
void RegisterNamedType() {
  static_assert(std::is_base_of_v<core::INamedProperties, T>, "T offers no named properties");
  detail::RegisterNamedCast(typeid(T), [](const core::Value& value) {
    if (!value.Is<std::shared_ptr<T>>()) return std::shared_ptr<core::INamedProperties>();
    return std::static_pointer_cast<core::INamedProperties>(value.As<std::shared_ptr<T>>());
  });
}

// The named properties of the boxed object; null for absent values, values of other kinds and
// objects whose class was never registered.
std::shared_ptr<core::INamedProperties> NamedPropertiesOf(const core::Value& value);

// Boxes the object and registers its class when it offers named properties.
template <class T>
core::Value BoxObject(std::shared_ptr<T> object) {
  if constexpr (std::is_base_of_v<core::INamedProperties, T>) {
    RegisterNamedType<std::remove_const_t<T>>();
  }
  return core::Value(std::const_pointer_cast<std::remove_const_t<T>>(std::move(object)));
}

}  // namespace platform::ui
