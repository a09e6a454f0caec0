#pragma once

#include "platform/ui/Geometry.h"

namespace platform::render {

// Drawing measures in the toolkit's geometry.
using ui::Point;
using ui::Rect;
using ui::Size;

}  // namespace platform::render
