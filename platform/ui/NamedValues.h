#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/ui/LayoutOptions.h"
#include "platform/ui/TextStyle.h"

namespace platform::ui {

// Values layouts give by name, matched ignoring case. None for an unknown name.
std::optional<LayoutOptions> LayoutOptionsNamed(std::string_view name);
std::optional<TextAlignment> TextAlignmentNamed(std::string_view name);
// The size of a named font size ("Medium"); none for a name that is no size.
std::optional<double> FontSizeNamed(std::string_view name);
std::optional<core::Color> ColorNamed(std::string_view name);

}  // namespace platform::ui
