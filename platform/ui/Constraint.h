#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {

// The constraint of a measure that bounds nothing.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// A measuring constraint less what padding or margins take: never below 0, and an unbounded
// constraint stays unbounded.
inline double ConstraintLess(double constraint, double amount) {
  return std::isfinite(constraint) ? std::max(0.0, constraint - amount) : constraint;
}

}  // namespace platform::ui
