#pragma once

namespace platform::render {

struct Point {
  double X = 0.0;
  double Y = 0.0;
};

struct Size {
  double Width = 0.0;
  double Height = 0.0;
};

// Screen rectangle, y growing downwards.
struct Rect {
  double X = 0.0;
  double Y = 0.0;
  double Width = 0.0;
  double Height = 0.0;

  double Left() const { return X; }
  double Top() const { return Y; }
  double Right() const { return X + Width; }
  double Bottom() const { return Y + Height; }
  Point Center() const { return {X + Width / 2.0, Y + Height / 2.0}; }
  bool Contains(Point point) const {
    return point.X >= X && point.X <= Right() && point.Y >= Y && point.Y <= Bottom();
  }
  bool Contains(const Rect& other) const {
    return other.X >= X && other.Right() <= Right() && other.Y >= Y && other.Bottom() <= Bottom();
  }
};

}  // namespace platform::render
