#pragma once

#include <cairo.h>

#include <optional>

#include "platform/core/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ImageSource.h"

namespace platform::render {

// The shapes, images and measures that the screen's drawers share.

void SetColor(cairo_t* cr, core::Color color);
// The colour, or the fallback when the colour is left unset.
core::Color Or(core::Color color, core::Color fallback);

// A rectangle path whose corners are rounded by the radius, at most half the shorter side.
void RoundedRect(cairo_t* cr, const ui::Rect& r, double radius);
// Fills the rectangle, its corners rounded by the radius; an unset colour fills nothing.
void Fill(cairo_t* cr, const ui::Rect& r, core::Color color, double radius = 0);
// A line one pixel high along the top of the pixel row y.
void HorizontalLine(cairo_t* cr, double x1, double x2, double y, core::Color color);

ui::Rect Offset(const ui::Rect& r, ui::Point origin);
// The rectangle between two opposite corners, given in any order.
ui::Rect Normalised(double x0, double y0, double x1, double y1);
// Where the children of an element at these bounds start.
ui::Point TopLeft(const ui::Rect& r);
// Shrunk by dx at the left and right and by dy at the top and bottom, never below empty.
ui::Rect Inset(const ui::Rect& r, double dx, double dy);

// The source's image fitted into the bounds with its aspect kept, centred; tinted unless it is
// the placeholder of an image that could not be loaded.
void DrawIcon(cairo_t* cr, const ui::ImageSource& source, const ui::Rect& bounds,
              std::optional<core::Color> tint);
// The busy wheel: eight spokes that fade round the centre.
void DrawSpinner(cairo_t* cr, ui::Point centre, double radius, core::Color color);

// The toolkit's default family at the size.
ui::Font BodyFont(double size, bool bold = false);

}  // namespace platform::render
