#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextStyle.h"

namespace platform::render {

// A piece of text in one font and colour.
struct ColoredRun {
  std::string Text;
  ui::Font RunFont;
  core::Color Color;
};

// Text of the toolkit's elements, laid out by the same layout ui::TextMeasurer measures with
// (wrapping, truncation with an ellipsis, a maximum line count) so that what is drawn fits the
// bounds layout gave it.
struct TextBlock {
  std::vector<ColoredRun> Runs;
  ui::LineBreakMode Mode = ui::LineBreakMode::WordWrap;
  // 0 or less: no limit.
  int MaxLines = 0;
  ui::TextAlignment Horizontal = ui::TextAlignment::Start;
  ui::TextAlignment Vertical = ui::TextAlignment::Start;

  static TextBlock Line(std::string text, ui::Font font, core::Color color,
                        ui::TextAlignment horizontal = ui::TextAlignment::Start,
                        ui::TextAlignment vertical = ui::TextAlignment::Center);

  // Draws the text inside the bounds, clipped to them.
  void Draw(cairo_t* cr, const ui::Rect& bounds) const;
};

}  // namespace platform::render
