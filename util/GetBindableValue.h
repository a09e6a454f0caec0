#pragma once

#include "platform/ui/BindableObject.h"
#include "platform/ui/BindableProperty.h"

namespace velkaro {

// The property's value as T; InvalidCastError for a value of another type.
template <class T>
T GetBindableValue(const platform::ui::BindableObject& object,
                   const platform::ui::BindableProperty& property) {
  return object.GetValue<T>(property);
}

}  // namespace velkaro
