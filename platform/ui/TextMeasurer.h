#pragma once

#include <limits>
#include <span>
#include <string_view>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextRun.h"
#include "platform/ui/TextStyle.h"

namespace platform::ui {

// Lays text out with Pango the way it will be drawn, to tell its size. Wrapping modes wrap
// within the width; truncation modes keep one line and end it with an ellipsis; a maximum line
// count (0: none) cuts the wrapped text with an ellipsis.
class TextMeasurer {
 public:
  static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

  static Size Measure(std::span<const TextRun> runs, double maxWidth, LineBreakMode mode,
                      int maxLines = 0);
  static Size Measure(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode,
                      int maxLines = 0);
  // The bounds of the text wrapped within the width and a large fixed height, at the origin.
  static Rect BoundingRect(std::string_view text, const Font& font, double maxWidth);
  // The text on one line.
  static Size SingleLineSize(std::string_view text, const Font& font);
};

}  // namespace platform::ui
