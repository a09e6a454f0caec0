#pragma once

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

struct Rect {
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;

  bool Contains(double x, double y) const {
    return x >= X && y >= Y && x <= X + Width && y <= Y + Height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace platform::ui
