/*
 * Paints coloured runs of text into a rectangle with Pango and cairo. Draw builds one layout from
 * the text and fonts of the runs, adds their colours as attributes over byte ranges, then aligns
 * the result in the bounds and shows it under a clip. The colours are matched to the text by
 * position alone, so layout and colouring must get the same runs in the same order.
 */
#include "platform/render/TextBlock.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <vector>

#include "platform/ui/TextLayout.h"

namespace platform::render {
namespace {

// Maps 0 to 1 onto Pango's 16-bit channels, rounding to the nearest: 0.5 gives 32768. The value
// must lie in that range to fit.
guint16 Channel(double value) { return static_cast<guint16>(std::lround(value * 65535.0)); }

// The share of the free space that goes before the text: 40 spare pixels at Center put 20 in
// front.
double Fraction(ui::TextAlignment alignment) {
  switch (alignment) {
    case ui::TextAlignment::Start:
      return 0.0;
    case ui::TextAlignment::Center:
      return 0.5;
    case ui::TextAlignment::End:
      return 1.0;
  }
  return 0.0;
}

// Adds each run's colour to the layout's fonts.
void Colour(PangoLayout* layout, const std::vector<ColoredRun>& runs) {
  // The layout owns the list it returns, so the colours go into a copy that still carries the font
  // attributes.
  PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(layout));
  guint start = 0;
  for (const ColoredRun& run : runs) {
    // Pango indexes count bytes of UTF-8, as size() does, so an "é" of two bytes advances the
    // range by 2.
    const auto end = static_cast<guint>(start + run.Text.size());
    PangoAttribute* colour =
        pango_attr_foreground_new(Channel(run.Color.R), Channel(run.Color.G), Channel(run.Color.B));
    colour->start_index = start;
    colour->end_index = end;
    pango_attr_list_insert(attributes, colour);
    // The foreground attribute holds only red, green and blue, so opacity needs an attribute of
    // its own over the same range.
    PangoAttribute* alpha = pango_attr_foreground_alpha_new(Channel(run.Color.A));
    alpha->start_index = start;
    alpha->end_index = end;
    pango_attr_list_insert(attributes, alpha);
    start = end;
  }
  pango_layout_set_attributes(layout, attributes);
  // The layout took its own reference; this drops ours. The inserted attributes belong to the list
  // and are not freed here.
  pango_attr_list_unref(attributes);
}

}  // namespace

TextBlock TextBlock::Line(std::string text, ui::Font font, core::Color color,
                          ui::TextAlignment horizontal, ui::TextAlignment vertical) {
  TextBlock block;
  block.Runs.push_back(ColoredRun{std::move(text), std::move(font), color});
  block.Mode = ui::LineBreakMode::TailTruncation;
  block.Horizontal = horizontal;
  block.Vertical = vertical;
  return block;
}

void TextBlock::Draw(cairo_t* cr, const ui::Rect& bounds) const {
  if (Runs.empty() || bounds.Width <= 0 || bounds.Height <= 0) return;
  std::vector<ui::TextRun> runs;
  runs.reserve(Runs.size());
  for (const ColoredRun& run : Runs) runs.push_back(ui::TextRun{run.Text, run.RunFont});
  const ui::PangoLayoutPtr layout = ui::MakeTextLayout(runs, bounds.Width, Mode, MaxLines);
  Colour(layout.get(), Runs);

  const bool bounded = Mode != ui::LineBreakMode::NoWrap;
  if (bounded) {
    pango_layout_set_alignment(layout.get(),
                               Horizontal == ui::TextAlignment::Center ? PANGO_ALIGN_CENTER
                               : Horizontal == ui::TextAlignment::End  ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT);
  }

  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  // Outside NoWrap, Pango aligns each line and the block starts at the left edge. With NoWrap the
  // whole block is shifted: in bounds 100 wide, a centred text of 60 starts 20 in, and one of 140
  // starts at -20 and is clipped on both sides.
  const double x =
      bounded ? bounds.X : bounds.X + (bounds.Width - logical.width) * Fraction(Horizontal);
  const double y = bounds.Y + (bounds.Height - logical.height) * Fraction(Vertical);
  // Saved so that the clip ends with this text and does not cut what the caller draws next.
  cairo_save(cr);
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform::render
