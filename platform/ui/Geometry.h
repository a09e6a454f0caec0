/*
 * Plain value types for layout geometry, with tests for containment and overlap. Containment
 * includes the edges, while an overlap must have some area.
 */
#pragma once

#include <algorithm>
#include <optional>

namespace platform::ui {

struct Point {
  double X = 0;
  double Y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double Width = 0;
  double Height = 0;
  bool operator==(const Size&) const = default;
};

// Screen rectangle, y growing downwards.
struct Rect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;

  double Left() const { return X; }
  double Top() const { return Y; }
  double Right() const { return X + Width; }
  double Bottom() const { return Y + Height; }
  Point Center() const { return {X + Width / 2.0, Y + Height / 2.0}; }
  bool Contains(double x, double y) const {
    // All four edges count as inside: a 10 by 10 rectangle at the origin contains (10, 10), so a
    // point on a shared edge lies in both neighbours.
    return x >= X && y >= Y && x <= X + Width && y <= Y + Height;
  }
  bool Contains(Point point) const { return Contains(point.X, point.Y); }
  bool Contains(const Rect& other) const {
    // Edges may coincide, so a rectangle contains itself.
    return other.X >= X && other.Right() <= Right() && other.Y >= Y && other.Bottom() <= Bottom();
  }
  bool operator==(const Rect&) const = default;
};

// Where the two overlap; none when they share no area.
inline std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
  const double left = std::max(a.X, b.X);
  const double top = std::max(a.Y, b.Y);
  const double right = std::min(a.Right(), b.Right());
  const double bottom = std::min(a.Bottom(), b.Bottom());
  // Rectangles that only touch give none. For {0, 0, 10, 10} and {8, 0, 5, 5}, left is 8 and right
  // is 10, which yields {8, 0, 2, 5}; moved to x = 10, left equals right and nothing is returned.
  if (right <= left || bottom <= top) return std::nullopt;
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace platform::ui
