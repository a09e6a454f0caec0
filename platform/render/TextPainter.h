#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/Font.h"
#include "platform/render/Geometry.h"

namespace platform::render {

enum class AlignX { Left, Center, Right };
enum class AlignY { Top, Middle, Bottom };

// Where a text goes: the anchor point, which point of the text's box sits on it, and the
// clockwise rotation in degrees of the box around the anchor.
struct TextPlacement {
  Point Anchor;
  AlignX HorizontalAlign = AlignX::Left;
  AlignY VerticalAlign = AlignY::Top;
  double Angle = 0.0;
};

// An outline of a light colour round the glyphs, so that a text stays legible over the lines it
// crosses; Width is the stroke's, half of it outside the glyphs.
struct TextHalo {
  core::Color Color;
  double Width = 0.0;
};

// Measures and draws texts with Pango, one line per line break. Measuring and drawing share one
// Pango context with metric hinting off, so a text drawn fits the box it was measured with at any
// rotation. Used on one thread.
class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // The logical size of the laid-out text; an empty text is 0 wide and one line high.
  Size Measure(std::string_view text, const Font& font) const;
  // The axis-aligned box that a text of that size covers when placed so.
  static Rect BoundsOf(Size size, const TextPlacement& placement);
  void Draw(cairo_t* cr, std::string_view text, const Font& font, core::Color color,
            const TextPlacement& placement, const std::optional<TextHalo>& halo = {}) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::render
