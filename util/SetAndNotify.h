#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/rx/NotifyingObject.h"

namespace velkaro {

// Stores value in the object's field when it differs from it, announcing the property and the
// properties computed from it: changing for each name in turn, the store, then changed for each
// name in turn. An equal value announces nothing. Returns the field.
template <class T, class U>
const T& SetAndNotify(const platform::rx::NotifyingObject& object, T& field, U&& value,
                      std::string_view name, std::initializer_list<std::string_view> others = {}) {
  if (field == value) return field;
  object.RaiseChanging(name);
  for (const std::string_view other : others) object.RaiseChanging(other);
  field = std::forward<U>(value);
  object.RaiseChanged(name);
  for (const std::string_view other : others) object.RaiseChanged(other);
  return field;
}

}  // namespace velkaro
