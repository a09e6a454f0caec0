#pragma once

#include "platform/core/Value.h"
#include "platform/ui/BindableProperty.h"

namespace platform::ui {

// One property value of a style or a trigger.
struct Setter {
  const BindableProperty* Property;
  core::Value Value;
};

}  // namespace platform::ui
