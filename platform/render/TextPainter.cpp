/*
 * Measures text and draws it at an anchor, at any angle, with an optional halo behind the glyphs.
 * Measure and Draw build a fresh layout for each call from the one Pango context in State, which
 * the constructor sets up. BoundsOf needs no context: it turns a size from Measure and a placement
 * into the covered box, using the same alignment shares and rotation as Draw. A caller can
 * therefore test for room before drawing.
 */
#include "platform/render/TextPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/AddressSanitizer.h"
#include "platform/ui/PangoHandles.h"

#if defined(VELKARO_ADDRESS_SANITIZER)
// Fontconfig keeps its caches until the process ends; they are not leaks of ours. Weak, so that
// another library of the program may say the same.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace platform::render {
namespace {

// The share of the text's width that lies left of the anchor.
double Fraction(AlignX align) {
  switch (align) {
    case AlignX::Left:
      return 0.0;
    case AlignX::Center:
      return 0.5;
    case AlignX::Right:
      return 1.0;
  }
  return 0.0;
}

double Fraction(AlignY align) {
  switch (align) {
    case AlignY::Top:
      return 0.0;
    case AlignY::Middle:
      return 0.5;
    case AlignY::Bottom:
      return 1.0;
  }
  return 0.0;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

struct TextPainter::State {
  ui::PangoContextPtr Context;

  // No width is set, so lines break only at the text's own line breaks. The length is passed along
  // because a string_view need not end in a null. Pango copies both the text and the font
  // description, so neither has to outlive the call.
  ui::PangoLayoutPtr Layout(std::string_view text, const Font& font) const {
    ui::PangoLayoutPtr layout(pango_layout_new(Context.get()));
    pango_layout_set_font_description(layout.get(),
                                      ui::DescribeFont(font.Family, font.Size, font.Bold).get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
  }
};

TextPainter::TextPainter() : state_(std::make_unique<State>()) {
  // The new context is ours to release; the default font map stays Pango's.
  state_->Context.reset(pango_font_map_create_context(pango_cairo_font_map_get_default()));
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinted metrics are rounded to whole device pixels, which would let a text's width change with
  // its rotation.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(state_->Context.get(), options);
  // Pango keeps its own copy of the options.
  cairo_font_options_destroy(options);
}

TextPainter::~TextPainter() = default;

Size TextPainter::Measure(std::string_view text, const Font& font) const {
  const ui::PangoLayoutPtr layout = state_->Layout(text, font);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  return {static_cast<double>(logical.width), static_cast<double>(logical.height)};
}

// Places the box relative to the anchor, rotates its four corners and takes their extremes. A 40
// by 10 text, centred both ways at 90 degrees, has corners at x ±20 and y ±5; turned, they lie at
// x ±5 and y ±20, so the result is 10 wide and 40 high around the anchor.
Rect TextPainter::BoundsOf(Size size, const TextPlacement& placement) {
  const double left = -size.Width * Fraction(placement.HorizontalAlign);
  const double top = -size.Height * Fraction(placement.VerticalAlign);
  const double c = std::cos(Radians(placement.Angle));
  const double s = std::sin(Radians(placement.Angle));
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const double u : {left, left + size.Width}) {
    for (const double v : {top, top + size.Height}) {
      const double x = u * c - v * s;
      const double y = u * s + v * c;
      // The first corner seeds the extremes, so the starting zeros never count.
      minX = first ? x : std::min(minX, x);
      maxX = first ? x : std::max(maxX, x);
      minY = first ? y : std::min(minY, y);
      maxY = first ? y : std::max(maxY, y);
      first = false;
    }
  }
  return {placement.Anchor.X + minX, placement.Anchor.Y + minY, maxX - minX, maxY - minY};
}

void TextPainter::Draw(cairo_t* cr, std::string_view text, const Font& font, core::Color color,
                       const TextPlacement& placement, const std::optional<TextHalo>& halo) const {
  // A default colour means no text at all, halo included.
  if (text.empty() || color.IsDefault()) return;
  cairo_save(cr);
  // Translating before rotating makes the anchor the centre of the turn and the origin of the
  // offsets below.
  cairo_translate(cr, placement.Anchor.X, placement.Anchor.Y);
  cairo_rotate(cr, Radians(placement.Angle));
  // Must follow the transform and precede the layout, so that the text is laid out for this
  // rotation and surface. It changes the context Measure also uses, although the method is const.
  pango_cairo_update_context(cr, state_->Context.get());
  const ui::PangoLayoutPtr layout = state_->Layout(text, font);
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
  // The logical box may not start at the layout's origin. With width 40, x 2 and Center, left is
  // -22, which puts the box itself at -20.
  const double left = -logical.width * Fraction(placement.HorizontalAlign) - logical.x;
  const double top = -logical.height * Fraction(placement.VerticalAlign) - logical.y;
  // Stroked before the fill, so that the glyphs cover the inner half of the outline.
  if (halo && !halo->Color.IsDefault() && halo->Width > 0.0) {
    cairo_move_to(cr, left, top);
    pango_cairo_layout_path(cr, layout.get());
    cairo_set_source_rgba(cr, halo->Color.R, halo->Color.G, halo->Color.B, halo->Color.A);
    cairo_set_line_width(cr, halo->Width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Clears any dash pattern the caller left on the context, which would break up the outline.
    cairo_set_dash(cr, nullptr, 0, 0.0);
    cairo_stroke(cr);
  }
  // Stroking consumed the path and its current point, so the position is set again.
  cairo_move_to(cr, left, top);
  cairo_set_source_rgba(cr, color.R, color.G, color.B, color.A);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

}  // namespace platform::render
