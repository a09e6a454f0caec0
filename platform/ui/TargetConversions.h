#pragma once

#include <functional>
#include <optional>
#include <typeindex>

#include "platform/core/Culture.h"
#include "platform/core/Value.h"

namespace platform::ui {

class BindableProperty;

// How a bound value reaches a target property of another type. Built in: anything to text (absent
// gives ""), colour texts to colours, file names to image sources, whole numbers to floating
// point. Other target types (image
// sources) add their own conversion.
using TargetConversion =
    std::function<std::optional<core::Value>(const core::Value&, const core::Culture&)>;
void RegisterTargetConversion(std::type_index targetType, TargetConversion conversion);

// The value in the target's type; none when it cannot be converted.
std::optional<core::Value> ConvertForTarget(const core::Value& value,
                                            const BindableProperty& target,
                                            const core::Culture& culture);

}  // namespace platform::ui
