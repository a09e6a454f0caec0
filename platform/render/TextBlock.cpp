#include "platform/render/TextBlock.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <memory>

#include "platform/render/PangoHandles.h"

namespace platform::render {
namespace {

// Made as ui::TextMeasurer makes its context, so drawn text has the measured metrics.
PangoContext* DrawingContext() {
  thread_local PangoContextPtr context(
      pango_font_map_create_context(pango_cairo_font_map_get_default()));
  return context.get();
}

FontDescriptionPtr Describe(const ui::Font& font) {
  return DescribeFont(font.PlatformFamily(), font.Size, font.Bold);
}

guint16 Channel(double value) { return static_cast<guint16>(std::lround(value * 65535.0)); }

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

bool Wraps(ui::LineBreakMode mode) {
  return mode == ui::LineBreakMode::WordWrap || mode == ui::LineBreakMode::CharacterWrap;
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
  PangoLayoutPtr layout(pango_layout_new(DrawingContext()));
  std::string text;
  PangoAttrList* attributes = pango_attr_list_new();
  for (const ColoredRun& run : Runs) {
    const auto start = static_cast<guint>(text.size());
    text += run.Text;
    const auto end = static_cast<guint>(text.size());
    PangoAttribute* font = pango_attr_font_desc_new(Describe(run.RunFont).get());
    font->start_index = start;
    font->end_index = end;
    pango_attr_list_insert(attributes, font);
    PangoAttribute* colour =
        pango_attr_foreground_new(Channel(run.Color.R), Channel(run.Color.G), Channel(run.Color.B));
    colour->start_index = start;
    colour->end_index = end;
    pango_attr_list_insert(attributes, colour);
    PangoAttribute* alpha = pango_attr_foreground_alpha_new(Channel(run.Color.A));
    alpha->start_index = start;
    alpha->end_index = end;
    pango_attr_list_insert(attributes, alpha);
  }
  pango_layout_set_font_description(layout.get(), Describe(Runs.front().RunFont).get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);

  const bool bounded = Mode != ui::LineBreakMode::NoWrap;
  if (bounded) {
    pango_layout_set_width(layout.get(), static_cast<int>(bounds.Width * PANGO_SCALE));
    pango_layout_set_alignment(layout.get(),
                               Horizontal == ui::TextAlignment::Center ? PANGO_ALIGN_CENTER
                               : Horizontal == ui::TextAlignment::End  ? PANGO_ALIGN_RIGHT
                                                                       : PANGO_ALIGN_LEFT);
  }
  switch (Mode) {
    case ui::LineBreakMode::NoWrap:
      break;
    case ui::LineBreakMode::WordWrap:
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
      break;
    case ui::LineBreakMode::CharacterWrap:
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_CHAR);
      break;
    case ui::LineBreakMode::HeadTruncation:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_START);
      break;
    case ui::LineBreakMode::TailTruncation:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
      break;
    case ui::LineBreakMode::MiddleTruncation:
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
      break;
  }
  if (MaxLines > 0) {
    if (Wraps(Mode)) pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    pango_layout_set_height(layout.get(), -MaxLines);
  }

  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  const double x =
      bounded ? bounds.X : bounds.X + (bounds.Width - logical.width) * Fraction(Horizontal);
  const double y = bounds.Y + (bounds.Height - logical.height) * Fraction(Vertical);
  cairo_save(cr);
  cairo_rectangle(cr, bounds.X, bounds.Y, bounds.Width, bounds.Height);
  cairo_clip(cr);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform::render
