#pragma once

#include <optional>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"

namespace platform::ui {

class BindableProperty;

// The value in the target's type, as a bound value reaches a target property of another type:
// anything to text (absent gives ""), colour texts to colours, file names to image sources,
// whole numbers to floating point, absent to the property's default. None when it cannot be
// converted.
std::optional<core::Value> ConvertForTarget(const core::Value& value,
                                            const BindableProperty& target,
                                            const core::Culture& culture);

}  // namespace platform::ui
