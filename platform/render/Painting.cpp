/*
 * Small drawing helpers over a cairo context, with the rectangle arithmetic that goes with them.
 * Shapes are built as a path, coloured and then filled or stroked, which also clears the path for
 * the next caller. Images are loaded, tinted if asked, and scaled into their bounds by DrawBitmap.
 * The rectangle functions return new values and leave their arguments alone.
 */
#include "platform/render/Painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageLoader.h"

namespace platform::render {
namespace {

// The bitmap drawn to fit the bounds with its aspect kept, centred.
void DrawBitmap(cairo_t* cr, const ui::Bitmap& bitmap, const ui::Rect& bounds) {
  // An empty bitmap would divide by zero below, and empty bounds would give a scale of 0, which
  // cairo rejects by putting the context in an error state.
  if (bitmap.Width <= 0 || bitmap.Height <= 0 || bounds.Width <= 0 || bounds.Height <= 0) return;
  // Cairo wants writable memory and the bitmap is const, so it gets a copy. The surface does not
  // own these pixels; they must outlive it.
  std::vector<uint32_t> pixels = bitmap.Pixels;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, bitmap.Width,
      bitmap.Height, bitmap.Width * 4);
  // The smaller ratio fits both sides: a bitmap of 100 by 50 in bounds of 24 by 24 scales by 0.24
  // to 24 by 12 and starts 6 below the top.
  const double scale = std::min(bounds.Width / bitmap.Width, bounds.Height / bitmap.Height);
  cairo_save(cr);
  cairo_translate(cr, bounds.X + (bounds.Width - bitmap.Width * scale) / 2,
                  bounds.Y + (bounds.Height - bitmap.Height * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  // Also brings back the earlier source, so the context lets go of the surface before its pixels
  // are freed.
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

void SetColor(cairo_t* cr, core::Color color) {
  cairo_set_source_rgba(cr, color.R, color.G, color.B, color.A);
}

core::Color Or(core::Color color, core::Color fallback) {
  return color.IsDefault() ? fallback : color;
}

void RoundedRect(cairo_t* cr, const ui::Rect& r, double radius) {
  // For a rectangle of 51 by 31 a radius of 20 becomes 15.5, which makes the short ends half
  // circles.
  radius = std::clamp(radius, 0.0, std::min(r.Width, r.Height) / 2);
  if (radius <= 0) {
    cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    return;
  }
  const double pi = std::numbers::pi;
  // Without a new sub-path the first arc would be joined by a line to any current point. The arcs
  // then run clockwise from the top right, and cairo adds the straight sides between them.
  cairo_new_sub_path(cr);
  cairo_arc(cr, r.X + r.Width - radius, r.Y + radius, radius, -pi / 2, 0);
  cairo_arc(cr, r.X + r.Width - radius, r.Y + r.Height - radius, radius, 0, pi / 2);
  cairo_arc(cr, r.X + radius, r.Y + r.Height - radius, radius, pi / 2, pi);
  cairo_arc(cr, r.X + radius, r.Y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void Fill(cairo_t* cr, const ui::Rect& r, core::Color color, double radius) {
  // Returns before a path is built, so none is left behind for the next fill.
  if (color.IsDefault()) return;
  RoundedRect(cr, r, radius);
  SetColor(cr, color);
  cairo_fill(cr);
}

void HorizontalLine(cairo_t* cr, double x1, double x2, double y, core::Color color) {
  // A stroke is centred on its path: at y = 10 the line lies on 10.5 and covers 10 to 11 exactly.
  // On 10 it would blur over two pixel rows.
  cairo_move_to(cr, x1, y + 0.5);
  cairo_line_to(cr, x2, y + 0.5);
  cairo_set_line_width(cr, 1);
  SetColor(cr, color);
  cairo_stroke(cr);
}

ui::Rect Offset(const ui::Rect& r, ui::Point origin) {
  return ui::Rect{r.X + origin.X, r.Y + origin.Y, r.Width, r.Height};
}

ui::Rect Normalised(double x0, double y0, double x1, double y1) {
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

ui::Point TopLeft(const ui::Rect& r) { return ui::Point{r.X, r.Y}; }

ui::Rect Inset(const ui::Rect& r, double dx, double dy) {
  // The corner moves by the full inset even when the size is held at 0: a width of 10 inset by 6
  // gives width 0, starting 6 further right.
  return ui::Rect{r.X + dx, r.Y + dy, std::max(0.0, r.Width - 2 * dx),
                  std::max(0.0, r.Height - 2 * dy)};
}

void DrawIcon(cairo_t* cr, const ui::ImageSource& source, const ui::Rect& bounds,
              std::optional<core::Color> tint) {
  const std::shared_ptr<const ui::Bitmap> bitmap = ui::ImageLoader::Load(source);
  if (!bitmap) return;
  if (tint && !bitmap->IsPlaceholder) {
    DrawBitmap(cr, ui::ImageLoader::Tint(*bitmap, *tint), bounds);
  } else {
    DrawBitmap(cr, *bitmap, bounds);
  }
}

void DrawSpinner(cairo_t* cr, ui::Point centre, double radius, core::Color color) {
  constexpr int kSpokes = 8;
  cairo_set_line_width(cr, std::max(1.5, radius / 4));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < kSpokes; ++i) {
    // Angles grow clockwise on screen, as Y points down. Opacity grows with them, from 0.25 of the
    // colour's alpha at spoke 0 through 0.625 at spoke 4 to about 0.91 at spoke 7, so each spoke
    // needs its own stroke.
    const double angle = 2 * std::numbers::pi * i / kSpokes;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    cairo_move_to(cr, centre.X + c * radius * 0.45, centre.Y + s * radius * 0.45);
    cairo_line_to(cr, centre.X + c * radius, centre.Y + s * radius);
    cairo_set_source_rgba(cr, color.R, color.G, color.B, color.A * (0.25 + 0.75 * i / kSpokes));
    cairo_stroke(cr);
  }
}

ui::Font BodyFont(double size, bool bold) { return ui::Font{"", size, bold}; }

}  // namespace platform::render
