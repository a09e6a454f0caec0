/*
 * Helpers for asserting on rendered images by colour, allowing for the blending at edges. The
 * searches go pixel by pixel and leave the colour decision to one comparison with a tolerance,
 * which callers tighten for flat fills or widen for blended strokes.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Color.h"
#include "platform/render/Geometry.h"
#include "platform/render/ImageSurface.h"

namespace platform::render::testing {

// Colours the drawing tests paint with.
inline const core::Color kWhite = core::Color::FromRgb(255, 255, 255);
inline const core::Color kRed = core::Color::FromRgb(220, 20, 20);

// Each channel must be within the tolerance on its own; alpha is not compared.
inline bool Near(core::Color a, core::Color b, int tolerance = 40) {
  return std::abs(a.RedByte() - b.RedByte()) <= tolerance &&
         std::abs(a.GreenByte() - b.GreenByte()) <= tolerance &&
         std::abs(a.BlueByte() - b.BlueByte()) <= tolerance;
}

// The box of every pixel within the region that is not the background colour.
inline std::optional<Rect> InkBounds(const ImageSurface& image, Rect region, core::Color background,
                                     int tolerance = 24) {
  // The region is rounded outwards and cut to the image, so a span from 1.5 to 3.5 searches
  // columns 1 to 3.
  const int left = std::max(0, static_cast<int>(std::floor(region.Left())));
  const int top = std::max(0, static_cast<int>(std::floor(region.Top())));
  const int right = std::min(image.Width(), static_cast<int>(std::ceil(region.Right())));
  const int bottom = std::min(image.Height(), static_cast<int>(std::ceil(region.Bottom())));
  // The limits start inverted, so the first ink pixel found sets all four.
  int minX = right, minY = bottom, maxX = left - 1, maxY = top - 1;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (Near(image.PixelAt(x, y), background, tolerance)) continue;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < minX) return std::nullopt;
  // The maxima are inclusive, hence the + 1: ink in columns 3 to 5 is 3 wide.
  return Rect{double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

// A negative amount shrinks the box: -1 turns 80 by 50 at (0, 0) into 78 by 48 at (1, 1).
inline Rect Grow(Rect rect, double by) {
  return {rect.X - by, rect.Y - by, rect.Width + 2 * by, rect.Height + 2 * by};
}

// Whether some pixel of the column x between top and bottom has (about) that colour.
inline bool ColumnHas(const ImageSurface& image, int x, int top, int bottom, core::Color color,
                      int tolerance = 40) {
  // The bottom row is exclusive. Only the rows are cut to the image; x is used as given.
  for (int y = std::max(0, top); y < std::min(image.Height(), bottom); ++y) {
    if (Near(image.PixelAt(x, y), color, tolerance)) return true;
  }
  return false;
}

}  // namespace platform::render::testing
