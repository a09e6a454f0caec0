#pragma once

#include <algorithm>

#include "platform/ui/Geometry.h"

namespace platform::ui {

// Space around or inside an element: one value for all sides, two (horizontal, vertical) or four
// (left, top, right, bottom).
struct Thickness {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  constexpr Thickness() = default;
  constexpr Thickness(double uniform)
      : Left(uniform), Top(uniform), Right(uniform), Bottom(uniform) {}
  constexpr Thickness(double horizontal, double vertical)
      : Left(horizontal), Top(vertical), Right(horizontal), Bottom(vertical) {}
  constexpr Thickness(double left, double top, double right, double bottom)
      : Left(left), Top(top), Right(right), Bottom(bottom) {}

  constexpr double HorizontalThickness() const { return Left + Right; }
  constexpr double VerticalThickness() const { return Top + Bottom; }
  // The area inside this thickness of a box of the size at the origin; never of negative size.
  constexpr Rect Inside(double width, double height) const {
    return Rect{Left, Top, std::max(0.0, width - HorizontalThickness()),
                std::max(0.0, height - VerticalThickness())};
  }
  constexpr bool operator==(const Thickness&) const = default;
};

}  // namespace platform::ui
